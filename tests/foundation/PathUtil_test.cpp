#include "orvanta/foundation/PathUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvanta {
namespace {

TEST(PathUtil, AbsoluteMeansARootDirectoryInTheWindowsGrammar) {
  for (std::string const path : {"\\media\\a.avi", "/media/a.avi", "C:\\media", "C:/", "C:\\", "\\",
                                 "/", "\\\\server\\share\\x", "//server/share/a.avi"}) {
    EXPECT_TRUE(PathUtil::isAbsolutePath(path)) << path;
  }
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

}  // namespace
}  // namespace Orvanta
