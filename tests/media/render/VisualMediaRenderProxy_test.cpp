#include "orvanta/media/render/VisualMediaRenderProxy.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/effects/functions/FadeOutFunc.h"
#include "orvanta/foundation/GraphicsUtil.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/media/render/AudioMediaRenderProxy.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FakeClip.h"
#include "support/media/KindedMedia.h"
#include "support/parameters/GeometryNear.h"
#include "support/parameters/TransformKeys.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::dispatchOf;
using testing::FakeClip;
using testing::FakeProject;
using testing::KindedAudioTransition;
using testing::KindedTextBox;
using testing::matrixNear;
using testing::refusalOf;
using testing::setAt;
using testing::setAtZero;

constexpr double kPi = std::numbers::pi;
constexpr char kIncompatible[] =
    "attempting to make a VisualMediaRenderProxy from an incompatible type";

TransformMatrix rows(std::array<double, 16> const& values) {
  return TransformMatrix(values);
}

std::unique_ptr<VisualMediaRenderProxy> proxyFor(std::shared_ptr<Media const> media) {
  return std::unique_ptr<VisualMediaRenderProxy>(VisualMediaRenderProxy::create(std::move(media)));
}

// A composition of 640 by 480 with two visual tracks:
//   - the mixer moves everything by 5 in x;
//   - the lower track moves its media up by 30; on it `lower`, a 200 by 100 box over (0, 100),
//     turned a quarter turn about z and moved in x from 0 to 100 over its length; its opacity
//     falls from 1 to 0.5 over its length and fades in over its first 20 units;
//   - the upper track moves in x from 0 to -40 over the frame's first 100 units; on it `upper`,
//     a box over (20, 60) stretched by 2 in x and halved in y about the anchor (10, 0, 0), and
//     fading out over its last 10 units.
class RenderScene : public ::testing::Test {
 protected:
  RenderScene() {
    setAtZero(mixer->nonConstTranslation(), 0, 5);
    mixer->addTrack(lowerTrack, -1);
    mixer->addTrack(upperTrack, -1);
    setAtZero(lowerTrack->nonConstTranslation(), 1, 30);
    setAt(upperTrack->nonConstTranslation(), 0, 100, -40);

    lowerTrack->addMedia(lower, 0);
    setAt(lower->nonConstTranslation(), 0, 100, 100);
    setAtZero(lower->nonConstRotation(), 2, kPi / 2);
    lower->opacity()->setKeyFrame(RationalTime(100), 0.5, RationalTime(0));
    lower->addLeftEdgeModification("fade", EdgeModification(lower->opacity(), FadeInFunc()));
    lower->setLeftEdgeModificationLength("fade", 20);

    upperTrack->addMedia(upper, 20);
    setAtZero(upper->nonConstScale(), 0, 2);
    setAtZero(upper->nonConstScale(), 1, 0.5);
    setAtZero(upper->nonConstAnchor(), 0, 10);
    upper->addRightEdgeModification("fade", EdgeModification(upper->opacity(), FadeOutFunc()));
    upper->setRightEdgeModificationLength("fade", 10);
  }

  std::shared_ptr<FakeProject> const project = std::make_shared<FakeProject>();
  std::shared_ptr<Timeline> timeline = Timeline::create(project);
  std::shared_ptr<VisualMixer> const mixer = timeline->newVisualMixer(640, 480);
  std::shared_ptr<VisualTrack> const lowerTrack = VisualTrack::create(project);
  std::shared_ptr<VisualTrack> const upperTrack = VisualTrack::create(project);
  std::shared_ptr<TextBox> lower = std::make_shared<TextBox>("Lower", 100, 200.0F, 100.0F, project);
  std::shared_ptr<TextBox> const upper =
      std::make_shared<TextBox>("Upper", 60, 200.0F, 100.0F, project);
};

TEST_F(RenderScene, AProxyAnswersTheTransformOfItsMediaAndComposesIntoTheModelMatrix) {
  auto const lowerProxy = proxyFor(lower);
  auto const upperProxy = proxyFor(upper);
  auto const lowerMedia = std::dynamic_pointer_cast<VisualMedia const>(lowerProxy->media());
  auto const upperMedia = std::dynamic_pointer_cast<VisualMedia const>(upperProxy->media());
  ASSERT_NE(lowerMedia, nullptr);
  ASSERT_NE(upperMedia, nullptr);

  // At frame time 50 the lower box is at its own time 50: x -> -y + 50, y -> x.
  TransformMatrix const lowerOwn = rows({0, -1, 0, 50,  //
                                         1, 0, 0, 0,    //
                                         0, 0, 1, 0,    //
                                         0, 0, 0, 1});
  EXPECT_TRUE(
      matrixNear(lowerProxy->calcTransformAtTime(lowerMedia.get(), SafeRational(50)), lowerOwn));
  // Its track adds 30 to y and the mixer 5 to x.
  EXPECT_TRUE(matrixNear(GraphicsUtil::calcModelMatrix(mixer, lowerTrack, lowerMedia, 50),
                         rows({0, -1, 0, 55,  //
                               1, 0, 0, 30,   //
                               0, 0, 1, 0,    //
                               0, 0, 0, 1})));

  // The upper box at its own time 30: x -> 2(x - 10), y -> y / 2, whatever the time.
  TransformMatrix const upperOwn = rows({2, 0, 0, -20,  //
                                         0, 0.5, 0, 0,  //
                                         0, 0, 1, 0,    //
                                         0, 0, 0, 1});
  EXPECT_TRUE(
      matrixNear(upperProxy->calcTransformAtTime(upperMedia.get(), SafeRational(30)), upperOwn));
  // At frame time 50 its track has moved by -20 in x; the mixer adds 5.
  EXPECT_TRUE(matrixNear(GraphicsUtil::calcModelMatrix(mixer, upperTrack, upperMedia, 50),
                         rows({2, 0, 0, -35,  //
                               0, 0.5, 0, 0,  //
                               0, 0, 1, 0,    //
                               0, 0, 0, 1})));

  // The other transform operations are the media's, with the same arguments.
  std::array<double, 3> const scale{1, 1, 1};
  EXPECT_TRUE(matrixNear(upperProxy->calcTransformAtTimeWithScale(upperMedia.get(), 30, scale),
                         rows({1, 0, 0, -10,  //
                               0, 1, 0, 0,    //
                               0, 0, 1, 0,    //
                               0, 0, 0, 1})));
  std::array<double, 3> const translation{7, 8, 9};
  EXPECT_TRUE(
      matrixNear(lowerProxy->calcTransformAtTimeWithTranslation(lowerMedia.get(), 50, translation),
                 rows({0, -1, 0, 7,  //
                       1, 0, 0, 8,   //
                       0, 0, 1, 9,   //
                       0, 0, 0, 1})));
  EXPECT_EQ(lowerProxy->translation(), std::as_const(*lower).translation());
  EXPECT_EQ(lowerProxy->rotation(), std::as_const(*lower).rotation());
  EXPECT_EQ(lowerProxy->shear(), std::as_const(*lower).shear());
  EXPECT_EQ(lowerProxy->scale(), std::as_const(*lower).scale());
  EXPECT_EQ(lowerProxy->anchor(), std::as_const(*lower).anchor());
}

TEST_F(RenderScene, AProxyAnswersTheOpacityThroughTheMediasFades) {
  auto const lowerProxy = proxyFor(lower);
  auto const upperProxy = proxyFor(upper);
  EXPECT_EQ(lowerProxy->opacity(), std::as_const(*lower).opacity());

  struct Case {
    VisualMediaRenderProxy const* proxy;
    OrvTime time;  // the media's own time
    double opacity;
  };
  // The lower box: 1 - t / 200, times t / 20 over its first 20 units. The upper one: 1, times
  // 1 - (t - 49) / 10 from its time 50 on (its right edge runs from 49, one unit before its end
  // less the edge's length).
  Case const cases[] = {
      {lowerProxy.get(), 0, 0.0},  {lowerProxy.get(), 10, 0.475}, {lowerProxy.get(), 20, 0.9},
      {lowerProxy.get(), 40, 0.8}, {lowerProxy.get(), 99, 0.505}, {upperProxy.get(), 0, 1.0},
      {upperProxy.get(), 49, 1.0}, {upperProxy.get(), 54, 0.5},   {upperProxy.get(), 59, 0.0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.time);
    auto const opacity = c.proxy->opacity();
    EXPECT_NEAR(c.proxy->transformedDoubleParameterValueAtTime(opacity, SafeRational(c.time)),
                c.opacity, 1e-12);
  }
}

TEST_F(RenderScene, AProxyAnswersThePlaceSizeAndCropOfItsMedia) {
  auto const upperProxy = proxyFor(upper);
  EXPECT_EQ(upperProxy->media(), std::shared_ptr<Media const>(upper));
  EXPECT_EQ(upperProxy->trackRange(), Range<OrvTime>(20, 60));
  EXPECT_EQ(upperProxy->mediaRange(), Range<double>(0, 1));
  EXPECT_EQ(upperProxy->width(), 200.0F);
  EXPECT_EQ(upperProxy->geometryCropParam(), std::as_const(*upper).geometryCropParam());
}

// A box whose width grows with time: 200 + t.
class GrowingBox : public TextBox {
 public:
  explicit GrowingBox(std::weak_ptr<ThreadSafe const> project)
      : TextBox("Growing", 100, 200.0F, 100.0F, std::move(project)) {}

  float width(SafeRational time) const override {
    return 200.0F + static_cast<float>(time.asDouble());
  }
};

TEST_F(RenderScene, TheWidthIsTheMediasWidthAtTimeZero) {
  auto const growing = std::make_shared<GrowingBox>(project);
  ASSERT_EQ(growing->width(SafeRational(30)), 230.0F);
  EXPECT_EQ(proxyFor(growing)->width(), 200.0F);
}

TEST_F(RenderScene, AProxyReadsTheMediaWhenAskedAndKeepsItAliveAfterItsTrackIsGone) {
  auto const proxy = proxyFor(lower);
  std::weak_ptr<TextBox> const watched = lower;

  // An edit made after the proxy was made is seen.
  lower->opacity()->setKeyFrameValue(RationalTime(100), 0.0);
  EXPECT_NEAR(proxy->transformedDoubleParameterValueAtTime(proxy->opacity(), SafeRational(50)), 0.5,
              1e-12);

  // The media leaves its track, and the whole composition goes; the proxy still answers, and
  // the media no longer converts time through its dead track.
  lowerTrack->removeMedia(lower, false);
  lower.reset();
  timeline.reset();
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(proxy->trackRange(), Range<OrvTime>(0, 100));
  EXPECT_EQ(proxy->media()->fromGlobalToParametricTime(SafeRational(50)), SafeRational(50));
  EXPECT_NEAR(proxy->transformedDoubleParameterValueAtTime(proxy->opacity(), SafeRational(50)), 0.5,
              1e-12);
}

TEST(VisualMediaRenderProxy, AMediaOutlivingItsTrackConvertsNoTimeThroughIt) {
  auto const project = std::make_shared<FakeProject>();
  auto track = VisualTrack::create(project);
  auto box = std::make_shared<TextBox>("Title", 100, 200.0F, 100.0F, project);
  track->addMedia(box, 40);
  auto const proxy = proxyFor(box);
  box.reset();
  EXPECT_EQ(proxy->media()->fromGlobalToParametricTime(SafeRational(50)), SafeRational(10));
  track.reset();
  EXPECT_EQ(proxy->media()->fromGlobalToParametricTime(SafeRational(50)), SafeRational(10));
}

TEST(VisualMediaRenderProxy, ServesTheKindsThatDrawAPicture) {
  auto const project = std::make_shared<FakeProject>();
  std::set<std::string> const served = {"UnifiedMedia", "TextBox",      "StandardVMFile",
                                        "ScreenVMFile", "ScreenIMFile", "ImageTransition",
                                        "IMFile",       "Group",        "Callout"};
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    auto const stand = std::make_shared<KindedTextBox>(project, dispatch);
    if (served.contains(kind)) {
      auto const proxy = proxyFor(stand);
      EXPECT_EQ(proxy->media(), std::shared_ptr<Media const>(stand));
      EXPECT_EQ(proxy->trackRange(), Range<OrvTime>(0, 100));
    } else {
      EXPECT_EQ(refusalOf<OrvantaException>([&] { proxyFor(stand); }), kIncompatible);
    }
  }
}

TEST(VisualMediaRenderProxy, AGroupGivesBothProxiesOverItsOwnRangeAndParameters) {
  auto const project = std::make_shared<FakeProject>();
  auto const group = Group::create(Range<OrvTime>(0, 100), project);
  ParentlessMediaEditor(group).trimStart(10);
  auto const visual = proxyFor(group);
  std::unique_ptr<AudioMediaRenderProxy> const audio(AudioMediaRenderProxy::create(group));
  for (MediaRenderProxy const* proxy : {static_cast<MediaRenderProxy const*>(visual.get()),
                                        static_cast<MediaRenderProxy const*>(audio.get())}) {
    EXPECT_EQ(proxy->media(), std::shared_ptr<Media const>(group));
    EXPECT_EQ(proxy->mediaRange(), Range<double>(10.0, 90.0));
  }
  EXPECT_EQ(visual->trackRange(), Range<OrvTime>(10, 90));
  EXPECT_EQ(visual->opacity(), std::as_const(*group).opacity());
  EXPECT_EQ(visual->width(), 0.0F);
  EXPECT_EQ(audio->volume(), std::as_const(*group).volume());
}

TEST(VisualMediaRenderProxy, AUnifiedMediaPlaysEachHalfItsFamilyStandsFor) {
  auto const project = std::make_shared<FakeProject>();
  auto const sound = std::make_shared<AMFile>(Range<OrvTime>(100, 300), 48000, 16, project,
                                              "sound.wav", 1000, 0, 1, 0);
  std::shared_ptr<StandardVMFile> const picture(StandardVMFile::create(
      Range<OrvTime>(40, 300), Rect<float>(), project, "video.avi", 1000, 0, 0));
  auto const media = std::make_shared<UnifiedMedia>(sound, picture, project, true);
  auto const visual = proxyFor(media);
  std::unique_ptr<AudioMediaRenderProxy> const audio(AudioMediaRenderProxy::create(media));
  EXPECT_EQ(visual->media(), std::shared_ptr<Media const>(media));
  EXPECT_EQ(audio->media(), std::shared_ptr<Media const>(media));
  EXPECT_EQ(visual->mediaRange(), Range<double>(40, 300));
  EXPECT_EQ(audio->mediaRange(), Range<double>(100, 300));
  EXPECT_EQ(visual->trackRange(), Range<OrvTime>(0, 300));
  EXPECT_EQ(audio->volume(), sound->volume());
  EXPECT_EQ(visual->opacity(), picture->opacity());
}

TEST(VisualMediaRenderProxy, RefusesMediaWithoutAPictureAndAnEmptyPointer) {
  auto const project = std::make_shared<FakeProject>();
  // The real kinds of the library: a text box and an image transition have a picture, an
  // audio transition has none.
  EXPECT_NO_THROW(proxyFor(std::make_shared<TextBox>("Title", 100, 200.0F, 100.0F, project)));
  EXPECT_NO_THROW(proxyFor(ImageTransition::create(30, project)));
  EXPECT_EQ(refusalOf<OrvantaException>([&] { proxyFor(AudioTransition::create(30, project)); }),
            kIncompatible);
  // Media of no kind, and one that names a picture kind without being a visual media.
  EXPECT_EQ(refusalOf<OrvantaException>([&] { proxyFor(FakeClip::create(project)); }),
            kIncompatible);
  EXPECT_EQ(refusalOf<OrvantaException>(
                [&] { proxyFor(std::make_shared<KindedTextBox>(project, nullptr)); }),
            kIncompatible);
  EXPECT_EQ(refusalOf<OrvantaException>([&] {
              proxyFor(std::make_shared<KindedAudioTransition>(project, dispatchOf("TextBox")));
            }),
            kIncompatible);
  EXPECT_EQ(refusalOf<OrvantaException>([&] { proxyFor(nullptr); }),
            "attempting to make a VisualMediaRenderProxy from a null media");
}

}  // namespace
}  // namespace Orvanta
