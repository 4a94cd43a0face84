#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// File-path functions used when file names are written. Paths are UTF-8 strings read by the
// Windows path grammar on every platform, because stored documents carry such paths: the
// backslash and "/" both separate, "C:" is a drive root name, and a network path begins with
// the root name of its server (two separators and the server name).
class ORVANTA_EXPORT PathUtil {
 public:
  PathUtil() = delete;

  // Whether `c` separates path elements: the backslash or "/".
  static bool isSeparator(char c);

  // Whether the path has a root directory: a separator right after the root name, or first
  // when there is none. True for \media\a.avi, /media/a.avi, C:\media and \\server\share\x;
  // false for C:media, C:, media\a.avi, "." and "".
  static bool isAbsolutePath(std::string const& path);

  // The path relative to `base`, taken literally: the empty string when `path` is not
  // absolute; otherwise the first occurrence of `base` is erased wherever it stands
  // (byte-wise, case-sensitive), one leading "/" of the remainder is dropped, and "." is
  // joined to the remainder with a backslash unless the remainder is empty (".") or already
  // starts with a separator or with "./" (returned as it is). C:\proj\media\a.avi with the
  // base C:\proj gives .\media\a.avi. Never throws.
  static std::string absolutePathToRelative(std::string const& path, std::string const& base);
};

}  // namespace Orvanta
