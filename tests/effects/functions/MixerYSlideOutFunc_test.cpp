/*
 * Runs a slide-out at its start, partway and at its end, then checks its clone and its XML. With
 * angle 0 it fades the value linearly; with an angle the end value comes from its slide-in and the
 * scene's data.
 */
#include "orvanta/effects/functions/MixerYSlideOutFunc.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/project/XmlWrite.h"
#include "support/timeline/MixerSlideScene.h"

namespace Orvanta {
namespace {

using testing::MixerSlideScene;
using testing::writeXml;

TEST(MixerYSlideOutFunc, WithoutAnAngleFadesOut) {
  MixerYSlideOutFunc slide;
  EXPECT_EQ(slide.slideIn().angle(), 0.0);
  EXPECT_DOUBLE_EQ(slide.execute(0, 8.0), 8.0);
  // A quarter of the way through, 8.0 * (1 - 1/4) leaves 6.0.
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 4), 8.0), 6.0);
  EXPECT_DOUBLE_EQ(slide.execute(1, 8.0), 0.0);
}

TEST(MixerYSlideOutFunc, WithAnAngleRunsItsSlideInBackwards) {
  MixerSlideScene scene;
  MixerYSlideOutFunc slide(45);
  slide.setAuxInfo(scene.info());
  EXPECT_EQ(slide.slideIn().auxInfo().visualMedia().lock(), scene.media);

  EXPECT_DOUBLE_EQ(slide.execute(0, -12.0), -12.0);
  // At 1 the incoming value no longer counts: -12.0 here and 0.0 on the clone both give 290.0.
  EXPECT_DOUBLE_EQ(slide.execute(1, -12.0), 290.0);

  std::unique_ptr<EdgeModFunc> const copy(slide.clone());
  // The clone never gets its own setAuxInfo, so cloning must carry the scene data along.
  EXPECT_DOUBLE_EQ(copy->execute(1, 0.0), 290.0);
  EXPECT_EQ(dynamic_cast<MixerYSlideOutFunc const&>(*copy).slideIn().angle(), 45.0);
}

TEST(MixerYSlideOutFunc, WritesItsSlideInsAngle) {
  EXPECT_EQ(MixerYSlideOutFunc().ident(), "MixerYSlideOut");
  EXPECT_EQ(writeXml(MixerYSlideOutFunc()), "<MixerYSlideOut id=\"1\"  angle=\"0\" />\n");
  EXPECT_EQ(writeXml(MixerYSlideOutFunc(45)), "<MixerYSlideOut id=\"1\"  angle=\"45\" />\n");
}

}  // namespace
}  // namespace Orvanta
