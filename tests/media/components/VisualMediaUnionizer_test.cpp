#include "orvanta/media/components/VisualMediaUnionizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/FakeClip.h"
#include "support/media/KindedMedia.h"
#include "support/parameters/GeometryNear.h"
#include "support/parameters/TransformKeys.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::KindedTextBox;
using testing::rectNear;
using testing::setAt;
using testing::setAtZero;
using Medias = std::vector<std::shared_ptr<Media const>>;

Rect<double> const kNothing(0, 0, 0, 0);

// Boxes of 200 by 100 (the crop rectangle (-100, -50, 200, 100)) on a visual track.
class VisualMediaUnionizerTest : public ::testing::Test {
 protected:
  VisualMediaUnionizerTest() { track->addMedia(box, 40); }

  std::shared_ptr<FakeProject> const project = std::make_shared<FakeProject>();
  std::shared_ptr<VisualTrack> const track = VisualTrack::create(project);
  // Over (40, 100) on the track.
  std::shared_ptr<TextBox> const box =
      std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project);
  TransformMatrix const identity;
};

TEST_F(VisualMediaUnionizerTest, NothingThatDrawsAPictureGivesAnEmptyBox) {
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(50), {}), kNothing);
  Medias const soundAndNothing = {
      AudioTransition::create(100, project), std::make_shared<KindedTextBox>(project, nullptr),
      Caption::create("Line", CaptionData::Position{0}, 100, project, false),
      FakeClip::create(project), nullptr};
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(50), soundAndNothing), kNothing);
}

TEST_F(VisualMediaUnionizerTest, OneMediaGivesItsCropRectangleWhileItIsActive) {
  // The box counts from its own time 0 to its last whole unit; the time is carried into its own
  // time and truncated toward zero, so half a unit before its start still counts.
  struct Case {
    SafeRational time;
    Rect<double> box;
  };
  Rect<double> const crop(-100, -50, 200, 100);
  Case const cases[] = {
      {SafeRational(40), crop},      {SafeRational(139), crop},    {SafeRational(279, 2), crop},
      {SafeRational(79, 2), crop},   {SafeRational(39), kNothing}, {SafeRational(140), kNothing},
      {SafeRational(500), kNothing},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.time.asDouble());
    EXPECT_EQ(VisualMediaUnionizer::unionize(identity, c.time, {box}), c.box);
  }

  // A cropped box: 20 off its low-x edge and 10 off its high-y edge.
  setAtZero(box->geometryCropParam(), 0, 20);
  setAtZero(box->geometryCropParam(), 1, 10);
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(40), {box}),
            Rect<double>(-80, -50, 180, 90));
}

TEST_F(VisualMediaUnionizerTest,
       TheMediaAreReadAtTheTruncatedTimeAndPlacedByTheirTransformAndTheCallers) {
  // The box moves in x from 0 to 100 over its length; at the frame's 50.5 it is read at its own
  // time 10, so moved by 10, not 10.5.
  setAt(box->nonConstTranslation(), 0, 100, 100);
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(101, 2), {box}),
            Rect<double>(-90, -50, 200, 100));

  // The caller's transform applies after the media's: doubled in x, then moved by (1000, 7).
  TransformMatrix placement = TransformMatrix::scale(2, 1, 1);
  placement.prepend(TransformMatrix::translate(1000, 7, 0));
  EXPECT_EQ(VisualMediaUnionizer::unionize(placement, SafeRational(101, 2), {box}),
            Rect<double>(820, -43, 400, 100));
}

TEST_F(VisualMediaUnionizerTest, AUnifiedMediaCountsWithItsPicture) {
  // A picture moved by 100 in x over (0, 100): (0, -50, 200, 100) while it is active.
  auto const picture = std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project);
  setAtZero(picture->nonConstTranslation(), 0, 100);
  auto const media =
      std::make_shared<UnifiedMedia>(AudioTransition::create(100, project), picture, project, true);
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(10), {media}),
            Rect<double>(0, -50, 200, 100));
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(100), {media}), kNothing);
}

TEST_F(VisualMediaUnionizerTest, ARotatedMediaGivesTheAxisAlignedBoxOfItsCorners) {
  setAtZero(box->nonConstRotation(), 2, std::numbers::pi / 4);
  // The corners turn to (±50c, ∓150c) and (±150c, ±50c), c = cos 45°.
  double const extent = 150 * std::sqrt(0.5);
  EXPECT_TRUE(rectNear(VisualMediaUnionizer::unionize(identity, SafeRational(40), {box}),
                       Rect<double>(-extent, -extent, 2 * extent, 2 * extent), 1e-9));
}

TEST_F(VisualMediaUnionizerTest,
       SeveralMediaGiveTheUnionOfTheirBoxesInAnyOrderSkippingEmptyEntries) {
  // Two boxes wholly left of and below the origin, (-600, -450)..(-400, -350) over (40, 100)
  // and (-400, -250)..(-200, -150) over (60, 100), and a third not active before 300.
  auto const side = VisualTrack::create(project);
  auto const other = std::make_shared<TextBox>("Other", 100, 200.0F, 100.0F, project);
  auto const later = std::make_shared<TextBox>("Later", 100, 200.0F, 100.0F, project);
  side->addMedia(other, 60);
  side->addMedia(later, 300);
  setAtZero(box->nonConstTranslation(), 0, -500);
  setAtZero(box->nonConstTranslation(), 1, -400);
  setAtZero(other->nonConstTranslation(), 0, -300);
  setAtZero(other->nonConstTranslation(), 1, -200);

  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(50), {box, other, later}),
            Rect<double>(-600, -450, 200, 100));
  Rect<double> const both(-600, -450, 400, 300);
  EXPECT_EQ(
      VisualMediaUnionizer::unionize(identity, SafeRational(100), {box, nullptr, other, later}),
      both);
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(100), {later, other, box}), both);
}

TEST_F(VisualMediaUnionizerTest, EveryKindThatDrawsAPictureCountsWithItsOwnCropAndTransform) {
  // A unified media and a group count as a whole, with their own crop and transform.
  std::set<std::string> const counted = {"UnifiedMedia", "TextBox",      "StandardVMFile",
                                         "ScreenVMFile", "ScreenIMFile", "ImageTransition",
                                         "IMFile",       "Group",        "Callout"};
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    auto const stand = std::make_shared<KindedTextBox>(project, dispatch);
    setAtZero(stand->nonConstTranslation(), 0, 1000);
    EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(10), {stand}),
              counted.contains(kind) ? Rect<double>(900, -50, 200, 100) : kNothing);
  }
}

TEST_F(VisualMediaUnionizerTest, AGroupCountsAsAWholeSizedByTheMediaInside) {
  // A box moved up by 300 inside a group moved right by 1000: the group's crop rectangle has
  // the size of what it holds, centred on the group, and its own transform places it.
  auto const group = Group::create(Range<OrvTime>(0, 100), project);
  auto const inside = std::make_shared<TextBox>("Inside", 100, 200.0F, 100.0F, project);
  group->mixer()->newTrack<GenericTrack>(-1)->addMedia(inside, 0);
  setAtZero(inside->nonConstTranslation(), 1, 300);
  setAtZero(group->nonConstTranslation(), 0, 1000);
  auto const holder = GenericTrack::create(project);
  holder->addMedia(group, 20);

  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(30), {group}),
            Rect<double>(900, -50, 200, 100));
  EXPECT_EQ(VisualMediaUnionizer::unionize(identity, SafeRational(130), {group}), kNothing);
}

}  // namespace
}  // namespace Orvanta
