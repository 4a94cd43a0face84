#include "orvanta/model/XMLOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/model/StringModifier.h"
#include "orvanta/model/XMLable.h"

namespace Orvanta {
namespace {

class Upper : public StringModifier {
 public:
  std::string modify(std::string const& text) const override {
    std::string upper = text;
    for (char& c : upper) {
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return upper;
  }
};

TEST(XMLOptions, TheDefaultModifierRelativisesPathsInsideTheFolderOnly) {
  struct Case {
    std::string base;
    std::string path;
    std::string written;
  };
  std::vector<Case> const cases = {
      {"C:\\proj", "C:\\proj\\media\\a.avi", ".\\media\\a.avi"},
      {"C:\\proj\\", "C:\\proj\\media\\a.avi", ".\\media\\a.avi"},
      {"C:/proj", "C:/proj/media/a.avi", ".\\media/a.avi"},
      {"C:\\proj", "C:\\proj", "."},
      {"/data", "/data/proj/a.avi", ".\\proj/a.avi"},
      // Another folder that merely starts with the same text is not inside it.
      {"C:\\Demo", "C:\\Demo2\\a.avi", "C:\\Demo2\\a.avi"},
      // The folder's text elsewhere in the path, another drive, another letter case.
      {"C:\\proj", "D:\\C:\\proj\\a.avi", "D:\\C:\\proj\\a.avi"},
      {"C:\\proj", "D:\\other\\a.avi", "D:\\other\\a.avi"},
      {"C:\\proj", "c:\\proj\\a.avi", "c:\\proj\\a.avi"},
      // A relative path is written as it is rather than as an empty name.
      {"media", "media\\a.avi", "media\\a.avi"},
      {"", "C:\\proj\\a.avi", "C:\\proj\\a.avi"},
  };
  for (Case const& c : cases) {
    std::ostringstream out;
    XMLOptions options(out);
    options.setRelativePath(c.base);
    EXPECT_EQ(options.modifyPath(c.path), c.written) << c.path << " in " << c.base;
  }
}

TEST(XMLOptions, TheDefaultModifierReadsTheRelativePathAtEveryCall) {
  std::ostringstream out;
  XMLOptions options(out);
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
  options.setRelativePath("C:\\proj");
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), ".\\a.avi");
  options.setRelativePath("C:\\other");
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
}

TEST(XMLOptions, ThePathModifierCanBeReplacedOrRemoved) {
  std::ostringstream out;
  XMLOptions options(out);
  options.setRelativePath("C:\\proj");
  options.setPathModifier(std::make_shared<Upper>());
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\PROJ\\A.AVI");
  options.setPathModifier(nullptr);
  EXPECT_EQ(options.modifyPath("C:\\proj\\a.avi"), "C:\\proj\\a.avi");
}

class Leaf : public XMLable {
 public:
  void xmlName(XMLOptions& options) const override { options << "Leaf"; }
  void xmlAttributes(XMLOptions&) const override {}
  void xmlBody(XMLOptions&, int) const override {}
};

TEST(XMLOptions, KeepsTheIdentifiersOfManyObjects) {
  std::vector<Leaf> const leaves(20000);
  Leaf const other;
  std::ostringstream out;
  XMLOptions options(out);
  for (Leaf const& leaf : leaves) {
    leaf.xmlIdent(options);
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    ASSERT_EQ(options.findIdent(&leaves[i]), i + 1);
  }
  EXPECT_EQ(options.findIdent(&other), 0u);
  EXPECT_EQ(options.assignNewIdent(&leaves[7]), 20001u);
  EXPECT_EQ(options.findIdent(&leaves[7]), 20001u);
  EXPECT_EQ(other.xmlIdent(options), 20002u);
  EXPECT_EQ(options.findIdent(&leaves[8]), 9u);
  EXPECT_EQ(options.findIdent(nullptr), 0u);
  EXPECT_EQ(options.assignNewIdent(nullptr), 20003u);
  EXPECT_EQ(options.findIdent(nullptr), 20003u);
  EXPECT_EQ(options.findIdent(&leaves[0]), 1u);
}

TEST(XMLOptions, WritingThroughTheOptionsReachesTheStreamAtOnce) {
  std::ostringstream out;
  XMLOptions options(out);
  std::ostream& written = options << "<Parameters>" << '\n';
  EXPECT_EQ(&written, &options.outStream());
  EXPECT_EQ(out.str(), "<Parameters>\n");
}

}  // namespace
}  // namespace Orvanta
