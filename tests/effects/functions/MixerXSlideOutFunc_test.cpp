/*
 * Checks that the horizontal slide out runs the slide in it holds with the progress reversed,
 * starting at the parameter's value and ending left of the frame. setAuxInfo has to pass the
 * context on to that inner slide before execute is called, or execute throws.
 */
#include "orvanta/effects/functions/MixerXSlideOutFunc.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/OrvantaException.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/MixerSlideScene.h"

namespace Orvanta {
namespace {

using testing::MixerSlideScene;
using testing::writeXml;

TEST(MixerXSlideOutFunc, RunsItsSlideInBackwards) {
  MixerSlideScene scene;
  MixerXSlideOutFunc slide;
  slide.setAuxInfo(scene.info());
  ASSERT_NE(slide.slideIn().auxInfo(), nullptr);

  EXPECT_DOUBLE_EQ(slide.execute(0, 37.5), 37.5);
  // Progress 1 is the inner slide's start, −640/2 − 200/2 = −420, where the value 37.5 no longer
  // counts.
  EXPECT_DOUBLE_EQ(slide.execute(1, 37.5), -420.0);
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 4), 8.0),
                   slide.slideIn().execute(SafeRational(3, 4), 8.0));
}

TEST(MixerXSlideOutFunc, FailsAsItsSlideInWithoutContext) {
  MixerXSlideOutFunc slide;
  EXPECT_THROW(slide.execute(SafeRational(1, 2), 1.0), OrvantaException);
}

TEST(MixerXSlideOutFunc, ClonesItsSlideIn) {
  MixerSlideScene scene;
  MixerXSlideOutFunc slide;
  slide.setAuxInfo(scene.info());
  std::unique_ptr<EdgeModFunc> const copy(slide.clone());
  // The cast to a reference throws if clone returned another kind, which fails the test before the
  // inner slide is examined.
  auto const& typed = dynamic_cast<MixerXSlideOutFunc const&>(*copy);
  ASSERT_NE(typed.slideIn().auxInfo(), nullptr);
  EXPECT_NE(typed.slideIn().auxInfo(), slide.slideIn().auxInfo());
  EXPECT_DOUBLE_EQ(copy->execute(1, 0.0), -420.0);
}

TEST(MixerXSlideOutFunc, WritesAnAngleOfZero) {
  MixerXSlideOutFunc slide;
  EXPECT_EQ(slide.ident(), "MixerXSlideOut");
  EXPECT_EQ(writeXml(slide), "<MixerXSlideOut id=\"1\"  angle=\"0\" />\n");
}

}  // namespace
}  // namespace Orvanta
