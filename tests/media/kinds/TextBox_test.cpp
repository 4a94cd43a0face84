/*
 * Checks the text media: its keyframed text, its size, its XML, the order of its parameters, its
 * clones and its dispatch. The box() helper makes a media owned by a shared_ptr, which dispatching
 * needs. Expected XML is partly built from shared fixtures that take the first identifier to use,
 * so numbers must run on without gaps from one piece to the next. The order of parameters in
 * memory differs from the order in the XML, and separate tests fix each.
 */
#include "orvanta/media/kinds/TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/MTVector.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::freshCropsAndOpacityXml;
using testing::freshTransformerXml;
using testing::MediaDispatchRecorder;
using testing::writeXml;

// The "<Parameters>" block of `xml`, from its opening line to its closing line.
std::string parametersBlock(std::string const& xml) {
  auto const begin = xml.find(" <Parameters>\n");
  auto const end = xml.find(" </Parameters>\n");
  // Gives an empty string when either line is missing. Otherwise the length runs through the end
  // of the closing line: with begin at 100, end at 160 and a closing line of 15 characters, it is
  // 160 + 15 - 100 = 75.
  return begin == std::string::npos || end == std::string::npos
             ? std::string()
             : xml.substr(begin, end + std::string(" </Parameters>\n").size() - begin);
}

class TextBoxTest : public ::testing::Test {
 protected:
  std::shared_ptr<TextBox> box(std::string const& text = "Hello", OrvTime duration = 100,
                               float width = 320, float height = 240) {
    // Each call makes a new media in the same project, so changes to one box do not carry over to
    // the next.
    return std::make_shared<TextBox>(text, duration, width, height, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(TextBoxTest, StartsWithItsTextAtTimeZeroOverItsDuration) {
  auto const media = box("Hello", 100);

  // as_const selects the const overload of text(), so the text is read without write access.
  auto const text = std::as_const(*media).text();
  EXPECT_EQ(text->numKeyFrames(), 1);
  EXPECT_EQ(text->valueAtTime(0), "Hello");
  // 99 is the last whole time inside a duration of 100; the single keyframe at 0 holds its value
  // up to there.
  EXPECT_EQ(text->valueAtTime(99), "Hello");
  EXPECT_EQ(text->name(), "text");
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 100));
  // The media range of a new box is (0, 1) although it lasts 100 on the timeline.
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(media->minRationalMediaStart(), SafeRational(0));
  EXPECT_EQ(media->maxRationalMediaEnd(), SafeRational(1));
  EXPECT_EQ(media->visualMediaRange(), Range<double>(0, 1));
  EXPECT_EQ(media->width(0), 320.0F);
  // A fractional time, 38.5, gives the same height: the size does not change over time.
  EXPECT_EQ(media->height(SafeRational(77, 2)), 240.0F);
  EXPECT_EQ(media->numParameters(), 2);
  // Three attributes are counted, yet the XML lists just ident under Attributes; width and height
  // are written in the start tag.
  EXPECT_EQ(media->numAttributes(), 3);
  EXPECT_EQ(media->screenMetaData(), nullptr);
  // A text box has no source, but asking about a null source must still not count as a match.
  EXPECT_FALSE(media->isInstanceOf(nullptr));
}

TEST_F(TextBoxTest, WritesItsVisualParametersWithTheirNamesDefaultsAndFirstKeyframes) {
  // The box has identifier 1, the transformer 2 to 21, the crops 22 to 31, the opacity 32, the
  // text 33 with its keyframe 34, and ident 35. An element added in between shifts every later
  // number.
  std::string const expected =
      "<TextBox id=\"1\" start=\"0\" duration=\"100\" width=\"320\" height=\"240\" "
      "trimStartSum=\"0\" >\n" +
      freshTransformerXml(2) +
      " <Parameters>\n"
      "  <VectorParam id=\"22\"  name=\"sourceCrop\">\n"
      "   <InterpolatingParam id=\"23\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
      "  </VectorParam>\n"
      "  <VectorParam id=\"27\"  name=\"geometryCrop\">\n"
      "   <InterpolatingParam id=\"28\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
      "   <InterpolatingParam id=\"31\" interp=\"linr\" value=\"0\"  />\n"
      "  </VectorParam>\n"
      "  <InterpolatingParam id=\"32\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
      "  <Parameter id=\"33\"  name=\"text\">\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"34\"  time=\"0/1\" value=\"Hello &lt;b&gt;\" "
      "leadInLength=\"0/1\" />\n"
      "   </Keyframes>\n"
      "  </Parameter>\n"
      " </Parameters>\n"
      " <Attributes>\n"
      "  <Attribute id=\"35\" value=\"\" name=\"ident\"/>\n"
      " </Attributes>\n"
      "</TextBox>\n";
  // The angle brackets in the text must come out escaped, as &lt; and &gt;, for the document to
  // stay well formed.
  EXPECT_EQ(writeXml(*box("Hello <b>")), expected);

  // The fixture that the visual media tests build their expected crops and opacity from says
  // the same, in the same place.
  std::string const parameters = " <Parameters>\n";
  std::string const crops = freshCropsAndOpacityXml(22);
  // Takes as many characters as the fixture has, starting right after the opening Parameters line.
  // This ties the fixture to the text spelled out above, so that the two cannot drift apart
  // unnoticed.
  EXPECT_EQ(expected.substr(expected.find(parameters) + parameters.size(), crops.size()), crops);
}

TEST_F(TextBoxTest, ListsItsParametersTextFirst) {
  auto const media = box();
  auto const parameters = media->parameterVector();
  std::vector<std::string> names;
  for (auto const& parameter : *parameters) {
    names.push_back(parameter->name());
  }
  // The text comes first here, whereas the XML writes it after the opacity. Code that indexes the
  // vector depends on this order.
  std::vector<std::string> const expected = {
      "text",          "translation0",  "translation1",  "translation2",  "rotation0",
      "rotation1",     "rotation2",     "shear0",        "shear1",        "shear2",
      "scale0",        "scale1",        "scale2",        "anchor0",       "anchor1",
      "anchor2",       "sourceCrop0",   "sourceCrop1",   "sourceCrop2",   "sourceCrop3",
      "geometryCrop0", "geometryCrop1", "geometryCrop2", "geometryCrop3", "opacity",
      "toc",           "quiz"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ((*parameters)[0], media->text());
  // One text, fifteen transformer values and two crops of four values come before the opacity: 1 +
  // 15 + 4 + 4 = 24.
  EXPECT_EQ((*parameters)[24], media->opacity());
}

TEST_F(TextBoxTest, WritesTheTableOfContentsAndQuizOnlyOnceKeyframed) {
  auto const media = box("A");
  // The quiz is keyframed before the table of contents, but the XML still has toc first: the
  // output order is fixed and does not follow the order of the calls.
  media->quiz()->setKeyFrame(5, "Q", 0);
  media->toc()->setKeyFrame(0, "Intro", 0);

  EXPECT_EQ(parametersBlock(writeXml(*media)),
            " <Parameters>\n" + freshCropsAndOpacityXml(22) +
                "  <Parameter id=\"33\"  name=\"text\">\n"
                "   <Keyframes>\n"
                "   <Keyframe id=\"34\"  time=\"0/1\" value=\"A\" leadInLength=\"0/1\" />\n"
                "   </Keyframes>\n"
                "  </Parameter>\n"
                "  <Parameter id=\"35\"  name=\"toc\">\n"
                "   <Keyframes>\n"
                "   <Keyframe id=\"36\"  time=\"0/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
                "   </Keyframes>\n"
                "  </Parameter>\n"
                "  <Parameter id=\"37\"  name=\"quiz\">\n"
                "   <Keyframes>\n"
                "   <Keyframe id=\"38\"  time=\"5/1\" value=\"Q\" leadInLength=\"0/1\" />\n"
                "   </Keyframes>\n"
                "  </Parameter>\n"
                " </Parameters>\n");
}

TEST_F(TextBoxTest, StartTagCarriesSizeAndSumInTheStreamsOwnFormat) {
  // One stretch and trim with the start tag they should give. width and height are floats, so the
  // cases also show how fractions and large values are printed.
  struct Case {
    char const* what;
    float width;
    float height;
    SafeRational scalar;
    OrvTime trim;
    char const* startTag;
  };
  // A duration of 60 stretched to the scalar, then trimmed at the start.
  std::vector<Case> const cases = {
      {"whole numbers", 320, 240, 1, 0,
       "<TextBox id=\"1\" start=\"0\" duration=\"60\" width=\"320\" height=\"240\" "
       "trimStartSum=\"0\" >"},
      {"fractions", 320.5F, 0.25F, 2, 30,
       "<TextBox id=\"1\" start=\"30\" duration=\"90\" width=\"320.5\" height=\"0.25\" "
       "trimStartSum=\"15\" >"},
      {"six significant digits", 1234567.0F, 1.0F / 3.0F, 3, 10,
       "<TextBox id=\"1\" start=\"10\" duration=\"170\" width=\"1.23457e+06\" "
       "height=\"0.333333\" trimStartSum=\"3.33333\" >"},
  };
  // In the second case 60 is stretched by 2 to 120; trimming 30 leaves start 30 and duration 90,
  // and the sum is 30 / 2 = 15. In the third, 60 * 3 - 10 = 170 and the sum is 10 / 3, printed as
  // 3.33333.
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto const media = box("x", 60, c.width, c.height);
    // The stretch must come before the trim, because the sum records the trim divided by the
    // scalar in force.
    ParentlessMediaEditor(media).rationalStretch(c.scalar);
    ParentlessMediaEditor(media).trimStart(c.trim);
    std::string const xml = writeXml(*media);
    // Numbers appear with the default stream precision of six significant digits, so 1234567
    // becomes 1.23457e+06.
    EXPECT_EQ(xml.substr(0, xml.find('\n')), c.startTag);
  }
}

TEST_F(TextBoxTest, CloneHasItsOwnTextAndSize) {
  auto const media = box("Before", 100, 320, 240);
  // clone returns a raw pointer, which the unique_ptr frees. That is enough here, as the copy is
  // never dispatched.
  std::unique_ptr<TextBox> const copy(media->clone());

  EXPECT_NE(copy->text(), media->text());
  EXPECT_NE(copy->widthAttr(), media->widthAttr());
  EXPECT_NE(copy->heightAttr(), media->heightAttr());
  EXPECT_EQ(copy->text()->valueAtTime(0), "Before");
  EXPECT_EQ(copy->width(0), 320.0F);

  // Changes the value of the keyframe that exists at 0; the next line adds a second one at 50.
  copy->text()->setKeyFrameValue(0, "After");
  copy->text()->setKeyFrame(50, "Later", 0);
  copy->widthAttr()->setValue(100);
  copy->heightAttr()->setValue(50);

  EXPECT_EQ(media->text()->numKeyFrames(), 1);
  // Time 60 lies after the keyframe added to the copy at 50, so a text shared between the two
  // would answer "Later" here.
  EXPECT_EQ(media->text()->valueAtTime(60), "Before");
  EXPECT_EQ(media->width(0), 320.0F);
  EXPECT_EQ(media->height(0), 240.0F);
  EXPECT_EQ(copy->text()->valueAtTime(60), "Later");
  EXPECT_EQ(copy->height(0), 50.0F);
}

TEST_F(TextBoxTest, DispatchesAsATextBox) {
  auto const media = box();
  MediaDispatchRecorder recorder;

  // The cast picks the non-const overload, since the recorder can act as either dispatcher.
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "TextBox");
  EXPECT_EQ(recorder.media, static_cast<void const*>(media.get()));
  EXPECT_FALSE(recorder.viaConst);

  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "TextBox");
  EXPECT_EQ(recorder.media, static_cast<void const*>(media.get()));
  EXPECT_TRUE(recorder.viaConst);
  EXPECT_EQ(recorder.calls, 2);

  // A box on the stack has no shared_ptr owner, so the non-const dispatch throws.
  TextBox unowned("x", 10, 1, 1, project);
  EXPECT_THROW(unowned.receiveDispatcher(static_cast<MediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);
  // The count is still 2: the exception comes before the recorder is called, so no half-made
  // dispatch is seen.
  EXPECT_EQ(recorder.calls, 2);
}

}  // namespace
}  // namespace Orvanta
