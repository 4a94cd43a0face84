#include "orvanta/effects/functions/MixerXSlideInFunc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/foundation/OrvantaException.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/MixerSlideScene.h"

namespace Orvanta {
namespace {

using testing::MixerSlideScene;
using testing::writeXml;

class MixerXSlideInFuncTest : public ::testing::Test {
 protected:
  MixerXSlideInFuncTest() { slide.setAuxInfo(scene.info()); }

  MixerSlideScene scene;
  MixerXSlideInFunc slide;
};

TEST_F(MixerXSlideInFuncTest, StartsHalfItsWidthLeftOfTheFrameAndEndsAtItsPosition) {
  // −640/2 − 200/2, whatever the position.
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), -420.0);
  EXPECT_DOUBLE_EQ(slide.execute(0, 37.5), -420.0);
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 2), 0.0), -210.0);
  EXPECT_DOUBLE_EQ(slide.execute(1, 37.5), 37.5);
}

TEST_F(MixerXSlideInFuncTest, MeasuresTheMediaAfterItsTransformAndCrop) {
  // Turned a quarter: the horizontal extent is the height, 100.
  MixerSlideScene turned;
  turned.media->nonConstRotation()->at(2)->setKeyFrameValue(0, std::numbers::pi / 2);
  MixerXSlideInFunc turnedSlide;
  turnedSlide.setAuxInfo(turned.info());
  EXPECT_DOUBLE_EQ(turnedSlide.execute(0, 0.0), -320.0 - 50.0);

  // A right crop of 50: the extent is 150, and half the crop comes back: −320 − 75 + 25.
  scene.media->crop()->at(2)->setKeyFrameValue(0, 50.0);
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), -370.0);

  // Twice as wide with a crop of 20: the extent is 360, the crop term 2 × 20 / 2.
  scene.media->crop()->at(2)->setKeyFrameValue(0, 20.0);
  scene.media->nonConstScale()->at(0)->setKeyFrameValue(0, 2.0);
  EXPECT_DOUBLE_EQ(slide.execute(0, 0.0), -320.0 - 180.0 + 20.0);
}

TEST_F(MixerXSlideInFuncTest, ReadsTheCropTermAtTheProgressAndTheExtentAtTimeZero) {
  // The crop grows by 25 a unit of parameter time, which runs 2 units ahead of the media's
  // time: the extent reads it at time 0 (50, an extent of 150), the crop term at the progress
  // 1/2 (62.5).
  auto const crop = scene.media->crop()->at(2);
  crop->setKeyFrame(4, 100.0, 0);
  scene.media->parameterOffset = RationalTime(2);
  double const offset = -320.0 - 75.0 + 0.5 * 62.5;
  EXPECT_DOUBLE_EQ(slide.execute(SafeRational(1, 2), 0.0), 0.5 * offset);
}

TEST_F(MixerXSlideInFuncTest, RefusesToRunWithoutItsMediaOrFrame) {
  struct Case {
    char const* what;
    std::function<void(MixerSlideScene&, MixerXSlideInFunc&)> setUp;
    std::string message;
  };
  std::vector<Case> const cases = {
      {"never given a context", [](MixerSlideScene&, MixerXSlideInFunc&) {},
       "attempting to execute a mixer slide without its auxiliary info"},
      {"a context without media",
       [](MixerSlideScene& s, MixerXSlideInFunc& f) {
         AuxEdgeModInfo info;
         info.setTimeline(s.frame);
         f.setAuxInfo(info);
       },
       "attempting to execute a mixer slide without its visual media"},
      {"a context without timeline",
       [](MixerSlideScene& s, MixerXSlideInFunc& f) {
         AuxEdgeModInfo info;
         info.setVisualMedia(s.media);
         f.setAuxInfo(info);
       },
       "attempting to execute a mixer slide without its timeline"},
      {"the media is gone",
       [](MixerSlideScene& s, MixerXSlideInFunc& f) {
         f.setAuxInfo(s.info());
         s.media.reset();
       },
       "attempting to execute a mixer slide without its visual media"},
      {"the timeline is gone",
       [](MixerSlideScene& s, MixerXSlideInFunc& f) {
         f.setAuxInfo(s.info());
         s.frame.reset();
       },
       "attempting to execute a mixer slide without its timeline"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    MixerSlideScene caseScene;
    MixerXSlideInFunc caseSlide;
    c.setUp(caseScene, caseSlide);
    try {
      caseSlide.execute(SafeRational(1, 2), 10.0);
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(MixerXSlideInFuncTest, ClonesKeepTheirOwnContextNamingTheSameMedia) {
  MixerXSlideInFunc bare;
  EXPECT_EQ(bare.auxInfo(), nullptr);
  EXPECT_EQ(std::unique_ptr<MixerXSlideInFunc>(bare.clone())->auxInfo(), nullptr);

  std::unique_ptr<MixerXSlideInFunc> const copy(slide.clone());
  ASSERT_NE(copy->auxInfo(), nullptr);
  EXPECT_NE(copy->auxInfo(), slide.auxInfo());
  slide.setAuxInfo(AuxEdgeModInfo());
  EXPECT_EQ(copy->auxInfo()->visualMedia().lock(), scene.media);
  EXPECT_DOUBLE_EQ(copy->execute(0, 0.0), -420.0);

  // The copy names the media it was made for: once that is gone, it refuses to run.
  scene.media.reset();
  EXPECT_THROW(copy->execute(0, 0.0), OrvantaException);
}

TEST_F(MixerXSlideInFuncTest, WritesAnAngleOfZero) {
  EXPECT_EQ(slide.ident(), "MixerXSlideIn");
  EXPECT_EQ(writeXml(slide), "<MixerXSlideIn id=\"1\"  angle=\"0\" />\n");
}

}  // namespace
}  // namespace Orvanta
