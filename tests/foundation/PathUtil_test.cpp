/*
 * Pins down path handling that works on the text of a path and accepts both slash and backslash
 * whatever the platform. The expectations follow the Windows grammar, with drive letters and
 * server shares, and several results are deliberately literal: case is not folded, and separators
 * inside a path are mostly kept as written. The tables list the edge cases, so a change in
 * behaviour shows up as a single failing row.
 */
#include "orvanta/foundation/PathUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Orvanta {
namespace {

TEST(PathUtil, AbsoluteMeansARootDirectoryInTheWindowsGrammar) {
  for (std::string const path : {"\\media\\a.avi", "/media/a.avi", "C:\\media", "C:/", "C:\\", "\\",
                                 "/", "\\\\server\\share\\x", "//server/share/a.avi"}) {
    EXPECT_TRUE(PathUtil::isAbsolutePath(path)) << path;
  }
  // A drive without a separator, such as C:x, is relative to that drive's current folder, and a
  // server without a share has no root directory.
  for (std::string const path :
       {"", ".", "C:", "C:x", "C:media", "media\\a.avi", "media/a.avi", "\\\\server"}) {
    EXPECT_FALSE(PathUtil::isAbsolutePath(path)) << path;
  }
}

TEST(PathUtil, AbsolutePathToRelativeErasesTheBaseLiterally) {
  struct Case {
    std::string path;
    std::string base;
    std::string relative;
  };
  std::vector<Case> const cases = {
      {"C:\\proj\\media\\a.avi", "C:\\proj", ".\\media\\a.avi"},
      {"C:\\proj\\media\\a.avi", "C:\\proj\\", ".\\media\\a.avi"},
      {"C:/proj/media/a.avi", "C:/proj", ".\\media/a.avi"},
      {"C:\\proj", "C:\\proj", "."},
      {"C:\\proj/", "C:\\proj", "."},
      {"C:\\proj\\x\\C:\\proj\\y", "C:\\proj", ".\\x\\C:\\proj\\y"},
      {"D:\\other\\a.avi", "C:\\proj", ".\\D:\\other\\a.avi"},
      {"C:\\Proj\\a.avi", "C:\\proj", ".\\C:\\Proj\\a.avi"},
      {"/data/proj/a.avi", "/data", ".\\proj/a.avi"},
      {"/data/./a.avi", "/data/", "./a.avi"},
      {"C:\\proj\\a.avi", "", ".\\C:\\proj\\a.avi"},
      {"C:\\proj\\m\xC3\xA9"
       "dias\\\xC3\xA9t\xC3\xA9.avi",
       "C:\\proj",
       ".\\m\xC3\xA9"
       "dias\\\xC3\xA9t\xC3\xA9.avi"},
      {"media\\a.avi", "media", ""},
      {"C:", "C:", ""},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(PathUtil::absolutePathToRelative(c.path, c.base), c.relative)
        << c.path << " against " << c.base;
  }
}

TEST(PathUtil, ElementsAndParentsReadBothSeparators) {
  struct Case {
    std::string path;
    std::string last;
    std::string parent;
  };
  std::vector<Case> const cases = {
      {"C:\\rec\\a.dat", "a.dat", "C:\\rec"},
      {"/rec/a.dat", "a.dat", "/rec"},
      {"rec/sub\\a.dat", "a.dat", "rec/sub"},
      {"/rec//a.dat", "a.dat", "/rec"},
      {"a.dat", "a.dat", ""},
      {"C:a.dat", "a.dat", "C:"},
      {"/a.dat", "a.dat", "/"},
      {"C:\\a.dat", "a.dat", "C:\\"},
      {"rec\\", ".", "rec"},
      {"C:\\rec/", ".", "C:\\rec"},
      {"\\\\server\\share\\a.dat", "a.dat", "\\\\server\\share"},
      {"\\\\server\\share", "share", "\\\\server\\"},
      {"/", "/", ""},
      {"C:\\", "\\", "C:"},
      {"C:", "C:", ""},
      {"", "", ""},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(PathUtil::lastElement(c.path), c.last) << c.path;
    EXPECT_EQ(PathUtil::parentPath(c.path), c.parent) << c.path;
  }
}

TEST(PathUtil, BareNamesHaveNoFolderNorRoot) {
  for (std::string const path : {"a.dat", "dirtyrect.dat", "."}) {
    EXPECT_TRUE(PathUtil::isBareName(path)) << path;
  }
  // A drive prefix or a trailing separator is enough to stop a name from being bare.
  for (std::string const path : {"rec/a.dat", "rec\\a.dat", ".\\a.dat", "C:a.dat", "a.dat/", "/"}) {
    EXPECT_FALSE(PathUtil::isBareName(path)) << path;
  }
}

TEST(PathUtil, JoinAddsOneSlashWhereNeeded) {
  // The separator added is a forward slash even after a backslash path; one already there, of
  // either kind, is kept and not doubled.
  EXPECT_EQ(PathUtil::join("C:\\rec", "a.dat"), "C:\\rec/a.dat");
  EXPECT_EQ(PathUtil::join("C:\\rec\\", "a.dat"), "C:\\rec\\a.dat");
  EXPECT_EQ(PathUtil::join("/", "a.dat"), "/a.dat");
  EXPECT_EQ(PathUtil::join("", "a.dat"), "a.dat");
}

TEST(PathUtil, RedirectPathRewritesOnlyNamesWithAFolder) {
  struct Case {
    std::string path;
    std::string search;
    std::string replacement;
    std::string result;
  };
  // Every occurrence is replaced, in folders as well as in the file name. The bare cursor.dat
  // comes back unchanged although it contains the search text, because it has no folder.
  std::vector<Case> const cases = {
      {"/rec/old.avi.cursor.dat", "/rec/old.avi", "/new/clip.avi", "/new/clip.avi.cursor.dat"},
      {"C:\\rec\\old.avi_old.avi.dat", "old.avi", "x.avi", "C:\\rec\\x.avi_x.avi.dat"},
      // Replaced text is not scanned again.
      {"/a/aa", "a", "aa", "/aa/aaaa"},
      {"cursor.dat", "cursor", "other", "cursor.dat"},
      {"", "", "x", ""},
      {"/rec/a.dat", "", "x", "/rec/a.dat"},
      {"/rec/a.dat", "zzz", "x", "/rec/a.dat"},
  };
  for (auto const& c : cases) {
    EXPECT_EQ(PathUtil::redirectPath(c.path, c.search, c.replacement), c.result) << c.path;
  }
}

}  // namespace
}  // namespace Orvanta
