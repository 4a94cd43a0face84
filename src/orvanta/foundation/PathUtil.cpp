#include "orvanta/foundation/PathUtil.h"

#include <cstddef>

namespace Orvanta {
namespace {

// The length of the root name: 2 for a drive ("C:"), the server part for a network path
// ("\\server"), 0 otherwise.
std::size_t rootNameLength(std::string const& path) {
  if (path.size() >= 2 && path[1] == ':' && !PathUtil::isSeparator(path[0])) {
    return 2;
  }
  if (path.size() >= 3 && PathUtil::isSeparator(path[0]) && PathUtil::isSeparator(path[1]) &&
      !PathUtil::isSeparator(path[2])) {
    std::size_t const end = path.find_first_of("\\/", 2);
    return end == std::string::npos ? path.size() : end;
  }
  return 0;
}

// Whether everything after the root name is separators (a root, or a root name alone).
bool isRootOnly(std::string const& path, std::size_t rootLength) {
  return path.find_first_not_of("\\/", rootLength) == std::string::npos;
}

}  // namespace

bool PathUtil::isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool PathUtil::isAbsolutePath(std::string const& path) {
  // A drive root name, "C:": the root directory is a separator right after it.
  if (path.size() >= 2 && path[1] == ':' && !isSeparator(path[0])) {
    return path.size() > 2 && isSeparator(path[2]);
  }
  // A server root name, "\\server": the root directory is the separator after the name.
  if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
    return path.find_first_of("\\/", 2) != std::string::npos;
  }
  return !path.empty() && isSeparator(path[0]);
}

std::string PathUtil::absolutePathToRelative(std::string const& path, std::string const& base) {
  if (!isAbsolutePath(path)) {
    return {};
  }
  std::string remainder = path;
  if (!base.empty()) {
    if (auto const at = remainder.find(base); at != std::string::npos) {
      remainder.erase(at, base.size());
    }
  }
  if (!remainder.empty() && remainder.front() == '/') {
    remainder.erase(0, 1);
  }
  if (remainder.starts_with("./")) {
    return remainder;
  }
  if (remainder.empty()) {
    return ".";
  }
  return isSeparator(remainder.front()) ? "." + remainder : ".\\" + remainder;
}

std::string PathUtil::lastElement(std::string const& path) {
  std::size_t const rootLength = rootNameLength(path);
  if (path.size() == rootLength) {
    return path;
  }
  if (isRootOnly(path, rootLength)) {
    return path.substr(rootLength, 1);
  }
  if (isSeparator(path.back())) {
    return ".";
  }
  std::size_t const separator = path.find_last_of("\\/");
  if (separator == std::string::npos || separator < rootLength) {
    return path.substr(rootLength);
  }
  return path.substr(separator + 1);
}

bool PathUtil::isBareName(std::string const& path) {
  return rootNameLength(path) == 0 && path.find_first_of("\\/") == std::string::npos;
}

std::string PathUtil::parentPath(std::string const& path) {
  std::size_t const rootLength = rootNameLength(path);
  if (isRootOnly(path, rootLength)) {
    // A root directory's parent is its root name; a root name has none.
    return path.size() == rootLength ? std::string() : path.substr(0, rootLength);
  }
  std::size_t end = path.size();
  if (!isSeparator(path.back())) {
    std::size_t const separator = path.find_last_of("\\/");
    if (separator == std::string::npos || separator < rootLength) {
      return path.substr(0, rootLength);
    }
    end = separator + 1;
  }
  // Drop the separators before the element, but not the root directory's.
  while (end > rootLength + 1 && isSeparator(path[end - 1])) {
    --end;
  }
  return path.substr(0, end);
}

std::string PathUtil::join(std::string const& folder, std::string const& element) {
  if (folder.empty() || isSeparator(folder.back())) {
    return folder + element;
  }
  return folder + "/" + element;
}

std::string PathUtil::redirectPath(std::string const& path, std::string const& search,
                                   std::string const& replacement) {
  if (path.empty() || search.empty() || isBareName(path)) {
    return path;
  }
  std::string result;
  std::string::size_type from = 0;
  for (auto at = path.find(search); at != std::string::npos; at = path.find(search, from)) {
    result.append(path, from, at - from);
    result.append(replacement);
    from = at + search.size();
  }
  result.append(path, from, std::string::npos);
  return result;
}

}  // namespace Orvanta
