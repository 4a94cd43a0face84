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

  // The last element: what follows the last separator, or the drive root name ("C:") when
  // there is no separator; "." when the path ends in a separator; the path itself when it has
  // neither. C:\rec\a.dat, /rec/a.dat and C:a.dat all give a.dat. Never throws.
  static std::string lastElement(std::string const& path);
  // Whether the path is its own last element: a name with no folder part (the empty path
  // included).
  static bool isBareName(std::string const& path);
  // A stored file name that follows its recording to a new name: every occurrence of
  // `search` in `path`, left to right without rescanning replaced text, replaced by
  // `replacement`, when `path` has a folder part and `search` is not empty; otherwise `path`
  // unchanged (so bare names such as cursor.dat, and empty names, stay). Never throws but
  // for want of memory.
  static std::string redirectPath(std::string const& path, std::string const& search,
                                  std::string const& replacement);
};

}  // namespace Orvanta
