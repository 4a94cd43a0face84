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

  // The last element of the path: what follows its last separator, or what follows its root
  // name when it has no separator after it. A path that ends in a separator has the last
  // element "." (so it matches no file name); a path made only of a root name is that root
  // name, and one made only of a root (name and separators) is its root directory, a single
  // separator. "" for "". C:\rec\a.dat and rec/a.dat give a.dat, C:a.dat gives a.dat.
  static std::string lastElement(std::string const& path);

  // Whether `path` is a bare file name, one that is its own last element: no separator and no
  // root name, as a.dat is and .\a.dat, rec/a.dat, C:a.dat and / are not.
  static bool isBareName(std::string const& path);

  // The path without its last element and without the separators before it, keeping a root
  // directory whole: C:\rec\a.tolvex gives C:\rec, /a.tolvex gives /, C:\a gives C:\, a.tolvex
  // and "" give "", C:a gives C:, and rec\ gives rec.
  static std::string parentPath(std::string const& path);

  // `folder` and `element` joined with "/" (no separator added when `folder` is empty or already
  // ends in one).
  static std::string join(std::string const& folder, std::string const& element);

  // A stored file name that follows its recording to a new name: every occurrence of
  // `search` in `path`, left to right without rescanning replaced text, replaced by
  // `replacement`, when `path` is not a bare name (`isBareName`) and `search` is not empty;
  // otherwise `path` unchanged (so bare names such as cursor.dat, and empty names, stay).
  static std::string redirectPath(std::string const& path, std::string const& search,
                                  std::string const& replacement);
};

}  // namespace Orvanta
