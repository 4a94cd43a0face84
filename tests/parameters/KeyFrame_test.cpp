/*
 * Checks a single keyframe on its own: its default state, the doubles it refuses, what a clone
 * shares with its source, and the exact XML it writes. The XML tests compare whole strings, so
 * spacing, attribute order and escaping are all pinned. The fixture gives each test a fresh
 * project, which the keyframes are built with.
 */
#include "orvanta/parameters/KeyFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::writeXml;

class KeyFrameTest : public ::testing::Test {
 protected:
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
};

TEST_F(KeyFrameTest, ADefaultKeyFrameStandsBeforeEveryTime) {
  KeyFrame<double> const keyFrame(project);
  // The time is the least 64-bit integer over 1, so a keyframe at any whole-number time sorts
  // after it.
  EXPECT_EQ(keyFrame.time(), RationalTime(std::numeric_limits<std::int64_t>::min(), 1));
  EXPECT_EQ(keyFrame.value(), 0.0);
  EXPECT_EQ(keyFrame.leadInLength(), RationalTime(0));
  EXPECT_EQ(keyFrame.interpolater(), nullptr);
  EXPECT_EQ(keyFrame.metaDataPtr(), nullptr);
  EXPECT_EQ(keyFrame.projectMutex().lock(), project);
}

TEST_F(KeyFrameTest, ADoubleKeyFrameHoldsOnlyNumbers) {
  // The extremes of the finite range must pass unchanged: a huge value, negative zero and the
  // smallest denormal.
  for (double value : {1e308, -0.0, std::numeric_limits<double>::denorm_min()}) {
    KeyFrame<double> const keyFrame(project, 1, value, 0);
    // Negative zero compares equal to 0.0, so only the sign bit shows that it was kept.
    EXPECT_EQ(std::signbit(keyFrame.value()), std::signbit(value));
    EXPECT_EQ(keyFrame.value(), value);
  }
  for (double value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    // A try block rather than EXPECT_THROW, because the message is compared too. ADD_FAILURE
    // doesn't stop the test, so the remaining values are still tried after one is wrongly
    // accepted.
    try {
      KeyFrame<double> const keyFrame(project, 1, value, 0);
      ADD_FAILURE() << value << " was accepted";
    } catch (OrvantaException const& refusal) {
      EXPECT_STREQ(refusal.what(), "Setting keyframe value to an invalid floating-point number");
    }
  }
  KeyFrame<double> keyFrame(project, 1, 2.5, 0);
  // The setter refuses what the constructor refuses, and a refused call leaves the earlier 2.5 in
  // place.
  EXPECT_THROW(keyFrame.setValue(std::numeric_limits<double>::quiet_NaN()), OrvantaException);
  EXPECT_EQ(keyFrame.value(), 2.5);
}

TEST_F(KeyFrameTest, AClonesValueIsItsOwnAndItsInterpolaterShared) {
  KeyFrame<std::string> source(project, RationalTime(3, 2), "text", 2);
  source.setInterpolater(LeftInterpolater<std::string>::instance());
  std::unique_ptr<KeyFrame<std::string>> const copy(source.clone());
  EXPECT_EQ(copy->time(), RationalTime(3, 2));
  EXPECT_EQ(copy->value(), "text");
  EXPECT_EQ(copy->leadInLength(), RationalTime(2));
  // Both hold the same interpolater object: the pointers are compared, not the names.
  EXPECT_EQ(copy->interpolater(), source.interpolater());
  copy->setValue("changed");
  EXPECT_EQ(source.value(), "text");
  // The source has no metadata, so the clone has none either, rather than an empty set.
  EXPECT_EQ(copy->metaDataPtr(), nullptr);
}

TEST_F(KeyFrameTest, AClonesMetadataIsACopy) {
  KeyFrame<int> source(project, 0, 1, 0);
  source.addMetaData("k", "v");
  std::unique_ptr<KeyFrame<int>> const copy(source.clone());
  // The change goes through the attribute itself, so a clone that shared its attributes with the
  // source would change both.
  copy->metaDataAttribute("k")->setValue("changed");
  EXPECT_EQ(source.metaDataValue("k"), "v");
  EXPECT_EQ(copy->metaDataValue("k"), "changed");
}

TEST_F(KeyFrameTest, WritesAKeyframeElement) {
  KeyFrame<double> const keyFrame(project, RationalTime(1, 2), 0.5, 0);
  // Gives the same keyframe seven identifiers in a row, so the last one is 7. Writing must then
  // use that identifier instead of assigning an eighth.
  auto const numberedSeven = [&](XMLOptions& options) {
    for (int i = 0; i < 7; ++i) {
      options.assignNewIdent(&keyFrame);
    }
  };
  EXPECT_EQ(writeXml(keyFrame, numberedSeven, 3),
            "   <Keyframe id=\"7\"  time=\"1/2\" value=\"0.5\" leadInLength=\"0/1\" />\n");
}

TEST_F(KeyFrameTest, WritesDoublesWithSeventeenSignificantDigits) {
  struct Case {
    double value;
    char const* text;
  };
  // Seventeen digits show the rounding of 0.1 but add no trailing zeros to 1 or 100. The cases
  // also straddle both switches to exponent form: 0.0001 stays fixed while 1e-5 doesn't, and 1e16,
  // with its 17 digits, stays fixed while 1e21 doesn't.
  for (Case const c :
       {Case{1, "1"}, Case{0.1, "0.10000000000000001"}, Case{-2.5, "-2.5"}, Case{0.0001, "0.0001"},
        Case{1e-5, "1.0000000000000001e-05"}, Case{100, "100"}, Case{1e16, "10000000000000000"},
        Case{1e21, "1e+21"}, Case{-0.0, "-0"}}) {
    KeyFrame<double> const keyFrame(project, 0, c.value, 0);
    EXPECT_EQ(writeXml(keyFrame), std::string("<Keyframe id=\"1\"  time=\"0/1\" value=\"") +
                                      c.text + "\" leadInLength=\"0/1\" />\n");
  }
}

TEST_F(KeyFrameTest, NamesItsOwnInterpolater) {
  KeyFrame<int> keyFrame(project, 2, 4, RationalTime(1, 3));
  // The interpolater attribute appears only for a keyframe that has one set; the other elements
  // written here go without it.
  keyFrame.setInterpolater(LeftInterpolater<int>::instance());
  EXPECT_EQ(writeXml(keyFrame),
            "<Keyframe id=\"1\"  time=\"2/1\" value=\"4\" leadInLength=\"1/3\" "
            "interpolater=\"left\" />\n");
  keyFrame.setInterpolater(nullptr);
  EXPECT_EQ(keyFrame.interpolater(), nullptr);
}

// An interpolater of the host's own, named with characters that need escaping.
class QuotedInterpolater : public Interpolater<int> {
 public:
  // The string given to the base class is the ident that ends up in the attribute.
  QuotedInterpolater() : Interpolater<int>("a\"<b") {}

 protected:
  // The base class requires this method; the test only writes the keyframe, so the result doesn't
  // matter.
  int doInterpolate(int fromValue, int, RationalTime, RationalTime, double,
                    RationalTime) const override {
    return fromValue;
  }
};

TEST_F(KeyFrameTest, EscapesTheIdentOfAHostInterpolater) {
  KeyFrame<int> keyFrame(project, 0, 1, 0);
  keyFrame.setInterpolater(std::make_shared<QuotedInterpolater>());
  EXPECT_EQ(writeXml(keyFrame),
            "<Keyframe id=\"1\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" "
            "interpolater=\"a&quot;&lt;b\" />\n");
}

TEST_F(KeyFrameTest, WritesItsMetadataAsItsBody) {
  KeyFrame<int> keyFrame(project, 0, 1, 0);
  keyFrame.addMetaData("k", "a&b");
  // With metadata the element gets a closing tag instead of ending in "/>", and the body is
  // indented one space deeper per level.
  EXPECT_EQ(writeXml(keyFrame),
            "<Keyframe id=\"1\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" >\n"
            " <MetaData>\n"
            "  <entry key=\"k\" val=\"a&amp;b\"/>\n"
            " </MetaData>\n"
            "</Keyframe>\n");
}

}  // namespace
}  // namespace Orvanta
