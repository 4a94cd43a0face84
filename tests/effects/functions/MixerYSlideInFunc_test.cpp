/*
 * Checks the vertical slide in, whose angle selects between two behaviours. Zero gives a plain
 * fade in that needs no context; the other angles tried slide down from above the frame and need
 * both media and timeline. The angle's size does not change where the slide starts, but it is kept
 * by clones and written to the XML.
 */
#include "orvanta/effects/functions/MixerYSlideInFunc.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/foundation/OrvantaException.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/MixerSlideScene.h"

namespace Orvanta {
namespace {

using testing::MixerSlideScene;
using testing::writeXml;

TEST(MixerYSlideInFunc, StartsHalfItsHeightAboveTheFrameAndEndsAtItsPosition) {
  MixerSlideScene scene;
  MixerYSlideInFunc slide(90);
  slide.setAuxInfo(scene.info());

  // 480/2 + 100/2, whatever the position.
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), 290.0);
  EXPECT_DOUBLE_EQ(slide.execute(0, -12.0), 290.0);
  // Start and value are blended by the progress: 290 × 1/2 + 10 × 1/2 = 150.
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 2), 10.0), 150.0);
  EXPECT_DOUBLE_EQ(slide.execute(1, -12.0), -12.0);

  // A low-y crop of 40 leaves an extent of 60; no crop or scale term is added.
  scene.media->crop()->at(3)->setKeyFrameValue(0, 40.0);
  // Half the frame plus half the cropped height: 240 + 60/2 = 270.
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), 270.0);
}

TEST(MixerYSlideInFunc, AnAngleOfZeroFadesInWithoutReadingAnything) {
  MixerYSlideInFunc slide(0);
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 2), 10.0), 5.0);
  EXPECT_DOUBLE_EQ(MixerYSlideInFunc().execute(SafeRational(1, 4), 8.0), 2.0);
  // Negative zero compares equal to zero, so it fades as well: 8 × 1/4 = 2.
  EXPECT_DOUBLE_EQ(MixerYSlideInFunc(-0.0).execute(SafeRational(1, 4), 8.0), 2.0);
}

TEST(MixerYSlideInFunc, AnyOtherAngleSlidesAndNeedsItsMediaAndFrame) {
  MixerSlideScene scene;
  // NaN compares unequal to everything, zero included, so it takes the sliding path like 45 and
  // −1.
  for (double const angle : {45.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(angle);
    MixerYSlideInFunc slide(angle);
    try {
      // Both references are missing at this point; the media is checked first, so the message
      // names it.
      slide.execute(SafeRational(1, 2), 10.0);
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_EQ(std::string(e.what()),
                "attempting to execute a mixer slide without its visual media");
    }
    // The same object works once it has a context: the failed call left nothing behind that blocks
    // a later one.
    slide.setAuxInfo(scene.info());
    EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), 290.0);
  }

  MixerYSlideInFunc slide(45);
  AuxEdgeModInfo mediaOnly;
  mediaOnly.setVisualMedia(scene.media);
  slide.setAuxInfo(mediaOnly);
  try {
    // With the media present, the check moves on to the timeline and reports that instead.
    slide.execute(0, 0.0);
    ADD_FAILURE() << "no exception";
  } catch (OrvantaException const& e) {
    EXPECT_EQ(std::string(e.what()), "attempting to execute a mixer slide without its timeline");
  }
}

TEST(MixerYSlideInFunc, ClonesKeepTheAngleTheChoiceAndAContextOfTheirOwn) {
  MixerSlideScene scene;
  MixerYSlideInFunc slide(30);
  slide.setAuxInfo(scene.info());

  std::unique_ptr<MixerYSlideInFunc> const copy(slide.clone());
  EXPECT_EQ(copy->angle(), 30.0);
  // auxInfo returns a reference here, not a pointer as in RotateFunc, so a slide without context
  // holds an empty one and there is no null to test for.
  EXPECT_NE(&copy->auxInfo(), &slide.auxInfo());
  // Emptying the source's context must leave the copy able to slide from 290.
  slide.setAuxInfo(AuxEdgeModInfo());
  EXPECT_EQ(copy->auxInfo().timeline().lock(), scene.frame);
  EXPECT_DOUBLE_EQ(copy->execute(0, 0.0), 290.0);

  // The temporary dies at the end of this statement, so the clone must stand alone, still fading
  // without a context.
  std::unique_ptr<MixerYSlideInFunc> const fade(MixerYSlideInFunc(0).clone());
  EXPECT_DOUBLE_EQ(fade->execute(SafeRational(1, 2), 10.0), 5.0);
}

TEST(MixerYSlideInFunc, WritesItsAngle) {
  EXPECT_EQ(MixerYSlideInFunc().ident(), "MixerYSlideIn");
  EXPECT_EQ(writeXml(MixerYSlideInFunc()), "<MixerYSlideIn id=\"1\"  angle=\"0\" />\n");
  EXPECT_EQ(writeXml(MixerYSlideInFunc(90)), "<MixerYSlideIn id=\"1\"  angle=\"90\" />\n");
  // The stream's own format: six significant digits.
  EXPECT_EQ(writeXml(MixerYSlideInFunc(1.23456789)),
            "<MixerYSlideIn id=\"1\"  angle=\"1.23457\" />\n");
}

}  // namespace
}  // namespace Orvanta
