/*
 * Checks a set of caption style attributes: the XML they are written as, the identity of the
 * attribute objects handed out, what a copy shares with its source, and what happens once the
 * project is gone. Each test gets a fresh project and a style built on it. Edits go through the
 * attribute pointers the style returns, with const cast away, and are read back through the style
 * or its XML. The style does not keep the project alive, so the fixture's pointer must stay set
 * while attributes are being used.
 */
#include "orvanta/timeline/CaptionAttributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/model/Attribute.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::writeXml;

// The style as a command changes it: through the pointer its accessor hands out.
template <typename T>
std::shared_ptr<Attribute<T>> editable(std::shared_ptr<Attribute<T> const> const& attribute) {
  // The cast shares ownership with the argument, so a write through the result lands in the
  // style's own attribute and not in a copy.
  return std::const_pointer_cast<Attribute<T>>(attribute);
}

class CaptionAttributesTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Must stay declared after project: members are initialized in declaration order, and this
  // initializer reads it.
  CaptionAttributes style{project};
};

TEST_F(CaptionAttributesTest, WritesItsElevenAttributesWithTheirDefaultsInOrder) {
  // The style takes id 1 and its attributes 2 to 12 in the order written, so inserting or moving
  // one shifts the id of each that follows.
  EXPECT_EQ(writeXml(style),
            "<CaptionAttributes id=\"1\"  >\n"
            " <Attribute id=\"2\" value=\"1\" name=\"captionsEnabled\"/>\n"
            " <Attribute id=\"3\" value=\"Arial\" name=\"captionsFontName\"/>\n"
            " <Attribute id=\"4\" value=\"32\" name=\"captionsFontSize\"/>\n"
            " <Attribute id=\"5\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
            " <Attribute id=\"6\" value=\"(255,255,255,255)\" name=\"captionsForegroundColor\"/>\n"
            " <Attribute id=\"7\" value=\"en\" name=\"lang\"/>\n"
            " <Attribute id=\"8\" value=\"0\" name=\"captionsAlignment\"/>\n"
            " <Attribute id=\"9\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
            " <Attribute id=\"10\" value=\"0.5\" name=\"captionsOpacity\"/>\n"
            " <Attribute id=\"11\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
            " <Attribute id=\"12\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
            "</CaptionAttributes>\n");
}

TEST_F(CaptionAttributesTest, WritesChangedValuesWithHostTextEscaped) {
  editable(style.enabledAttr())->setValue(false);
  editable(style.fontNameAttr())->setValue("Say \"Hi\" & <go>");
  // Components are limited to 0..255: 300 is written as 255 and -4 as 0, while 10 and 128 stay.
  editable(style.foregroundColorAttr())->setValue(Color(300, 10, -4, 128));
  editable(style.languageAttr())->setValue(Language("pt", "BR"));
  // 0.1 has no exact binary form and is written with 17 significant digits, hence
  // 0.10000000000000001; the default 0.5 is exact and stays short.
  editable(style.opacityAttr())->setValue(0.1);

  EXPECT_EQ(writeXml(style),
            "<CaptionAttributes id=\"1\"  >\n"
            " <Attribute id=\"2\" value=\"0\" name=\"captionsEnabled\"/>\n"
            " <Attribute id=\"3\" value=\"Say &quot;Hi&quot; &amp; &lt;go&gt;\" "
            "name=\"captionsFontName\"/>\n"
            " <Attribute id=\"4\" value=\"32\" name=\"captionsFontSize\"/>\n"
            " <Attribute id=\"5\" value=\"(0,0,0,255)\" name=\"captionsBackgroundColor\"/>\n"
            " <Attribute id=\"6\" value=\"(255,10,0,128)\" name=\"captionsForegroundColor\"/>\n"
            " <Attribute id=\"7\" value=\"pt-BR\" name=\"lang\"/>\n"
            " <Attribute id=\"8\" value=\"0\" name=\"captionsAlignment\"/>\n"
            " <Attribute id=\"9\" value=\"1\" name=\"captionsDefaultFontSize\"/>\n"
            " <Attribute id=\"10\" value=\"0.10000000000000001\" name=\"captionsOpacity\"/>\n"
            " <Attribute id=\"11\" value=\"1\" name=\"captionsBackgroundEnabled\"/>\n"
            " <Attribute id=\"12\" value=\"1\" name=\"captionsBackgroundOnlyAroundText\"/>\n"
            "</CaptionAttributes>\n");
}

TEST_F(CaptionAttributesTest, HandsOutTheSameAttributeEveryTime) {
  // Compares the pointers, not the values.
  EXPECT_EQ(style.fontSizeAttr(), style.fontSizeAttr());
  editable(style.fontSizeAttr())->setValue(40);
  EXPECT_EQ(style.fontSizeAttr()->value(), 40);
}

TEST_F(CaptionAttributesTest, ACopySharesNoAttributeWithTheOriginal) {
  // Changed before the copy is made, so reading 28 there, not the default 32, shows that current
  // values are carried over.
  editable(style.fontSizeAttr())->setValue(28);
  CaptionAttributes const copy(style);

  EXPECT_EQ(copy.fontSizeAttr()->value(), 28);
  editable(copy.fontSizeAttr())->setValue(40);
  editable(copy.languageAttr())->setValue(Language("de"));
  EXPECT_EQ(style.fontSizeAttr()->value(), 28);
  EXPECT_EQ(style.languageAttr()->value(), Language());

  // One pointer check per attribute, since equal values would not reveal a shared object. A new
  // attribute needs its own line here.
  EXPECT_NE(copy.enabledAttr(), style.enabledAttr());
  EXPECT_NE(copy.fontNameAttr(), style.fontNameAttr());
  EXPECT_NE(copy.fontSizeAttr(), style.fontSizeAttr());
  EXPECT_NE(copy.backgroundColorAttr(), style.backgroundColorAttr());
  EXPECT_NE(copy.foregroundColorAttr(), style.foregroundColorAttr());
  EXPECT_NE(copy.languageAttr(), style.languageAttr());
  EXPECT_NE(copy.alignmentAttr(), style.alignmentAttr());
  EXPECT_NE(copy.defaultFontSizeAttr(), style.defaultFontSizeAttr());
  EXPECT_NE(copy.opacityAttr(), style.opacityAttr());
  EXPECT_NE(copy.backgroundEnabledAttr(), style.backgroundEnabledAttr());
  EXPECT_NE(copy.backgroundOnlyAroundTextAttr(), style.backgroundOnlyAroundTextAttr());
  // The lock is still common to both, as they belong to the same project.
  EXPECT_EQ(copy.mutex(), style.mutex());
}

TEST_F(CaptionAttributesTest, RefusesToLockOnceItsProjectIsGone) {
  EXPECT_EQ(style.mutex(), project->mutex());
  project.reset();
  EXPECT_THROW(style.mutex(), DanglingWeakPtrException<ThreadSafe const>);
  // Even handing out an attribute needs the project, so the accessor throws instead of returning a
  // pointer.
  EXPECT_THROW(style.fontNameAttr(), DanglingWeakPtrException<ThreadSafe const>);
}

}  // namespace
}  // namespace Orvanta
