/*
 * Exercises the timing shared by stills through a minimal concrete subclass of ImageMedia. A still
 * shows one frame for as long as it lasts, so edits change its track range and leave its media
 * range alone. What was trimmed from the start is summed apart, in unstretched time, and that sum
 * is what converts between a still's own time and the time of its parameters. The tests follow the
 * sum through trims, stretches, snapshots and copies, where losing it would shift keyframes
 * against the picture.
 */
#include "orvanta/media/kinds/ImageMedia.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "orvanta/media/core/StaticMediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "support/project/FakeProject.h"
#include "support/text/Limits.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::kSmallest;
using testing::UpdateCounter;

// The smallest still: a 64 by 48 picture of the frame at its media start, listing only its
// opacity, dispatching to nothing.
class Still : public ImageMedia {
 public:
  Still(OrvTime mediaStart, OrvTime duration, double minMediaStart, double maxMediaEnd,
        std::weak_ptr<ThreadSafe const> project)
      : ImageMedia(mediaStart, duration, minMediaStart, maxMediaEnd, project) {}

  // Returns a new object that the caller must take over; sharedClone() is how the tests obtain a
  // copy.
  [[nodiscard]] Still* clone() const override { return new Still(*this); }
  float width(SafeRational) const override { return 64; }
  float height(SafeRational) const override { return 48; }
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() override { return nullptr; }
  std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const override { return nullptr; }
  Range<double> visualMediaRange() const override { return mediaRange(); }
  bool isInstanceOf(std::shared_ptr<Source const> const&) const override { return false; }
  std::unique_ptr<ParameterVector> parameterVector() const override {
    // The list is built afresh for each call and shares the project's mutex, while the opacity
    // inside it is the still's own parameter and not a copy.
    auto parameters = std::make_unique<ParameterVector>(projectMutex());
    parameters->push_back(opacity());
    return parameters;
  }
  void receiveDispatcher(MediaDispatcher*) override {}
  void receiveDispatcher(ConstMediaDispatcher*) const override {}

 private:
  // Media is a virtual base, so the most derived class has to initialise it. Without Media(other)
  // here, that part of the copy would be default constructed and its state lost. Being private,
  // the constructor is reached through clone().
  Still(Still const& other) : Media(other), ImageMedia(other) {}
};

class ImageMediaTest : public ::testing::Test {
 protected:
  // The media limits 0 and 1000 are fixed here, and a later test expects them to survive in the
  // default state.
  std::shared_ptr<Still> still(OrvTime mediaStart = 10, OrvTime duration = 150) {
    return std::make_shared<Still>(mediaStart, duration, 0, 1000, project);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(ImageMediaTest, ShowsOneFrameForItsWholeDuration) {
  auto const media = still(10, 150);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 150));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 1));
  EXPECT_EQ(media->rationalScalar(), SafeRational(1));
  EXPECT_EQ(media->trimStartSum(), RationalTime(0));

  // Negative amounts lengthen: trimming the end by -50 gives length 200, trimming the start by 20
  // gives start 20 and length 180, and moving by -5 gives start 15. The media range stays at (10,
  // 1) throughout.
  ParentlessMediaEditor(media).trimEnd(-50);
  ParentlessMediaEditor(media).trimStart(20);
  ParentlessMediaEditor(media).move(-5);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(15, 180));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(10, 1));
  // Neither edge has a limit; a trim is refused only where it would leave a length below 0.
  EXPECT_TRUE(media->validTrimStart(180));
  EXPECT_FALSE(media->validTrimStart(181));
  EXPECT_TRUE(media->validTrimEnd(-1000));
  // Outward trims are negative, so having no limit is reported as the smallest value and not the
  // largest.
  EXPECT_EQ(media->trimStartLimit(), kSmallest);
  EXPECT_EQ(media->trimEndLimit(), kSmallest);
}

TEST_F(ImageMediaTest, MakingOneNotifiesNobodyEvenWhileACollectionIsOpen) {
  UpdateCollector::Collection collection;
  // Lives on the stack with no shared_ptr owning it, so a call to shared_from_this() during
  // construction would throw. It is also destroyed before the collection declared above it, which
  // must therefore hold nothing that refers to it.
  Still const unowned(0, 40, 0, 1, project);
  EXPECT_EQ(unowned.trackRange(), Range<OrvTime>(0, 40));
}

TEST_F(ImageMediaTest, TimesItsParametersThroughTheSumOfStartTrims) {
  auto const media = still(0, 75);
  ParentlessMediaEditor(media).rationalStretch(2);
  ASSERT_EQ(media->trackRange(), Range<OrvTime>(0, 150));

  // The scalar is 2, so 30 units of track time count as 15 in the sum.
  ParentlessMediaEditor(media).trimStart(30);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(30, 120));
  EXPECT_EQ(media->trimStartSum(), RationalTime(15));
  auto const opacity = media->opacity();
  // Parameter time is the still's time divided by the scalar, plus the sum: 0 / 2 + 15 = 15 and 10
  // / 2 + 15 = 20. The way back is (20 - 15) * 2 = 10. The overloads without a parameter must
  // agree.
  EXPECT_EQ(media->toParameterTime(opacity, 0), RationalTime(15));
  EXPECT_EQ(media->toParameterTime(opacity, 10), RationalTime(20));
  EXPECT_EQ(media->fromParameterTime(opacity, 15), SafeRational(0));
  EXPECT_EQ(media->toParameterTime(SafeRational(0)), RationalTime(15));
  EXPECT_EQ(media->fromParameterTime(RationalTime(20)), SafeRational(10));

  // So the opacity's keyframes stay where they were in the picture: 1 at 0, 0 at 30 gives 0.5
  // at the new start.
  media->opacity()->setKeyFrame(30, 0.0, 0);
  // Time 0 of the still is converted to parameter time 15 first, which is half way to the keyframe
  // at 30.
  EXPECT_DOUBLE_EQ(media->transformedDoubleParameterValueAtTime(media->opacity(), 0), 0.5);

  // The double editor's trims leave the sum alone.
  Range<OrvTime> track(0, 10);
  Range<double> range(0, 1);
  // Works on the ranges passed in and not on the still's own, which is why the still's sum remains
  // 15.
  media->mediaEditor()->trimStart(5, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(5, 5));
  EXPECT_EQ(media->trimStartSum(), RationalTime(15));
}

TEST_F(ImageMediaTest, SnapshotsCarryTheSumOfStartTrims) {
  auto const media = still(10, 150);
  // The snapshot must not follow later edits: its own sum is still 0 after the still has been
  // trimmed and restored. Restoring the range without the sum would leave parameter times 30 too
  // late.
  auto const before = media->state();
  ParentlessMediaEditor(media).trimStart(30);
  ASSERT_EQ(media->trimStartSum(), RationalTime(30));

  ParentlessMediaEditor(media).restoreState(before);
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 150));
  EXPECT_EQ(media->trimStartSum(), RationalTime(0));
  EXPECT_EQ(std::dynamic_pointer_cast<StaticMediaState>(before)->trimStartSum(), RationalTime(0));

  ParentlessMediaEditor(media).trimStart(30);
  ParentlessMediaEditor(media).rationalStretch(2);
  // The default state is not the state at construction: the media start is 0 and not 10, and the
  // length is 1 and not 150. Just the media limits 0 and 1000 come from this still.
  auto const fresh = std::dynamic_pointer_cast<StaticMediaState>(media->defaultState());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->trackRange(), Range<OrvTime>(0, 1));
  EXPECT_EQ(fresh->mediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(fresh->scalar(), SafeRational(1));
  EXPECT_EQ(fresh->trimStartSum(), RationalTime(0));
  EXPECT_EQ(fresh->minMediaStart(), SafeRational(0));
  EXPECT_EQ(fresh->maxMediaEnd(), SafeRational(1000));
}

TEST_F(ImageMediaTest, CopyHasTheSumAndEditorsOfItsOwn) {
  auto const media = still(10, 150);
  ParentlessMediaEditor(media).trimStart(30);
  auto const copy = sharedClone(*media);
  EXPECT_EQ(copy->trimStartSum(), RationalTime(30));

  // With scalar 1 the trim is added unchanged, 30 + 5 = 35, and the track range goes from (30,
  // 120) to (35, 115). The original's figures must not move.
  ParentlessMediaEditor(copy).trimStart(5);
  EXPECT_EQ(copy->trimStartSum(), RationalTime(35));
  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(35, 115));
  EXPECT_EQ(media->trimStartSum(), RationalTime(30));
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(30, 120));
}

}  // namespace
}  // namespace Orvanta
