// The path helpers read stored Windows-style paths: any path and base (the input split at its
// first newline) are answered without fault, and a path that is not absolute has no relative
// form.
#include "FuzzCheck.h"
#include "orvanta/foundation/PathUtil.h"

using namespace Orvanta;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text = OrvantaFuzz::textOf(data, size);
  std::size_t const split = text.find('\n');
  std::string const path = text.substr(0, split);
  std::string const base = split == std::string::npos ? std::string() : text.substr(split + 1);
  bool const absolute = PathUtil::isAbsolutePath(path);
  std::string const relative = PathUtil::absolutePathToRelative(path, base);
  OrvantaFuzz::check(absolute || relative.empty(), "only an absolute path has a relative form");
  return 0;
}
