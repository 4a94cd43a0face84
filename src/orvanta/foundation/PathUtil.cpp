#include "orvanta/foundation/PathUtil.h"

namespace Orvanta {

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
  auto const separator = path.find_last_of("\\/");
  if (separator != std::string::npos) {
    return separator + 1 == path.size() ? std::string(".") : path.substr(separator + 1);
  }
  if (path.size() >= 2 && path[1] == ':') {
    return path.substr(2);
  }
  return path;
}

bool PathUtil::isBareName(std::string const& path) {
  return lastElement(path) == path;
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
