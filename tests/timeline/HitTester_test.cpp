#include "orvanta/timeline/HitTester.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/parameters/GeometryNear.h"
#include "support/parameters/TransformKeys.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::pointNear;
using testing::refusalOf;
using testing::setAtZero;

// A composition of 640 by 480 seen through the default camera, which shows the plane z = 0 as
// the frame: a point of the frame is the point of that plane with the same x and y. Boxes are
// 200 by 100, their crop rectangle (-100, -50, 200, 100) in their own plane.
class HitTesterTest : public ::testing::Test {
 protected:
  HitTesterTest() {
    mixer->addTrack(lowerTrack, -1);
    mixer->addTrack(upperTrack, -1);
    // Over (0, 100) on the lower track: stretched twice in x, then turned a quarter turn, so it
    // covers x in [-50, 50] and y in [-200, 200]; its own (x, y) shows at (-y, 2x).
    lowerTrack->addMedia(turned, 0);
    setAtZero(turned->nonConstScale(), 0, 2);
    setAtZero(turned->nonConstRotation(), 2, std::numbers::pi / 2);
    // The upper track moves its media up by 20. Over (0, 100) a box moved by 100 in x, covering
    // [0, 200] by [-30, 70]; over (100, 50) one moved by -200, covering [-300, -100] by
    // [-30, 70].
    setAtZero(upperTrack->nonConstTranslation(), 1, 20);
    upperTrack->addMedia(moved, 0);
    setAtZero(moved->nonConstTranslation(), 0, 100);
    upperTrack->addMedia(next, 100);
    setAtZero(next->nonConstTranslation(), 0, -200);
  }

  std::shared_ptr<TextBox> box(OrvTime duration) {
    return std::make_shared<TextBox>("Box", duration, 200.0F, 100.0F, project);
  }

  HitTestResult hitAt(double x, double y, OrvTime time, double z = 0) const {
    return HitTester::hitTestAtLocation(timeline, Point(x, y, z), time, nullptr);
  }

  std::shared_ptr<FakeProject> const project = std::make_shared<FakeProject>();
  std::shared_ptr<Timeline> const timeline = Timeline::create(project);
  std::shared_ptr<VisualMixer> const mixer = timeline->newVisualMixer(640, 480);
  std::shared_ptr<VisualTrack> const lowerTrack = VisualTrack::create(project);
  std::shared_ptr<VisualTrack> const upperTrack = VisualTrack::create(project);
  std::shared_ptr<TextBox> const turned = box(100);
  std::shared_ptr<TextBox> const moved = box(100);
  std::shared_ptr<TextBox> const next = box(50);
};

TEST_F(HitTesterTest, FindsTheTopmostMediaAtAPointAndWhereInItsOwnPlane) {
  struct Case {
    char const* what;
    Point location;
    std::shared_ptr<TextBox> media;  // empty: nothing is hit
    Point inMedia;
  };
  Case const cases[] = {
      {"both boxes: the upper track's", Point(25, 0, 0), moved, Point(-75, -20, 0)},
      {"the location's z is not used", Point(25, 0, 7), moved, Point(-75, -20, 0)},
      {"only the turned box", Point(-25, 150, 0), turned, Point(75, 25, 0)},
      {"outside both", Point(300, 0, 0), nullptr, Point()},
      {"on the moved box's right edge", Point(200, 0, 0), moved, Point(100, -20, 0)},
      {"within 0.0001 outside that edge", Point(200.00005, 0, 0), moved, Point(100.00005, -20, 0)},
      {"further out", Point(200.001, 0, 0), nullptr, Point()},
      // The turned box is stretched twice along its own x: 0.00016 outside its top edge is
      // 0.00008 in its own units, 0.00024 is 0.00012.
      {"within 0.0001 of its own units outside the turned box", Point(-25, 200.00016, 0), turned,
       Point(100.00008, 25, 0)},
      {"further out in its own units", Point(-25, 200.00024, 0), nullptr, Point()},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    HitTestResult const result = hitAt(c.location.x(), c.location.y(), 10, c.location.z());
    EXPECT_EQ(result.media, std::shared_ptr<VisualMedia const>(c.media));
    EXPECT_TRUE(pointNear(result.locationInMedia, c.inMedia, 1e-6));
    EXPECT_TRUE(result.groups.empty());
    EXPECT_EQ(HitTester::mediaAtLocation(timeline, c.location, 10, nullptr), result.media);
  }
}

TEST_F(HitTesterTest, OnACutTheMediaStartingThereIsTested) {
  // At 99 nothing lies at (-200, 0); at 100 the box starting there does.
  EXPECT_EQ(hitAt(-200, 0, 99).media, nullptr);
  HitTestResult const result = hitAt(-200, 0, 100);
  EXPECT_EQ(result.media, next);
  EXPECT_TRUE(pointNear(result.locationInMedia, Point(0, -20, 0), 1e-6));
  // The box ending at 100 is not tested there, although the location lies on it.
  EXPECT_EQ(hitAt(150, 0, 99).media, moved);
  EXPECT_EQ(hitAt(150, 0, 100).media, nullptr);
}

TEST_F(HitTesterTest, TheRayStartsAtTheCamerasEye) {
  // Eye and look-at point moved by 100 in x: the frame's (-75, 0) shows the plane's (25, 0).
  setAtZero(timeline->eyePositionParam(), 0, 100);
  setAtZero(timeline->eyeLookAtPositionParam(), 0, 100);
  HitTestResult const result = hitAt(-75, 0, 10);
  EXPECT_EQ(result.media, moved);
  EXPECT_TRUE(pointNear(result.locationInMedia, Point(-75, -20, 0), 1e-6));
}

TEST_F(HitTesterTest, ATransitionIsLookedThroughToTheMediaOnEitherSide) {
  // On a third, top track after the other media: a box over (200, 50) covering [-300, -100],
  // a transition over (250, 20), a box over (270, 50) covering [-150, 50] in x (both [-50, 50]
  // in y), and a lone transition over (400, 20).
  auto const top = VisualTrack::create(project);
  mixer->addTrack(top, -1);
  auto const before = box(50);
  auto const after = box(50);
  top->addMedia(before, 200);
  top->addMedia(ImageTransition::create(20, project), 250);
  top->addMedia(after, 270);
  top->addMedia(ImageTransition::create(20, project), 400);
  setAtZero(before->nonConstTranslation(), 0, -200);
  setAtZero(after->nonConstTranslation(), 0, -50);

  struct Case {
    double x;
    OrvTime time;
    std::shared_ptr<TextBox> media;
    Point inMedia;
  };
  Case const cases[] = {
      {-200, 260, before, Point(0, 0, 0)},
      {-125, 260, before, Point(75, 0, 0)},  // both neighbours lie there: the one before first
      {0, 260, after, Point(50, 0, 0)},
      {200, 260, nullptr, Point()},  // neither: never the transition itself
      {0, 410, nullptr, Point()},    // a transition without neighbours
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.x);
    HitTestResult const result = hitAt(c.x, 0, c.time);
    EXPECT_EQ(result.media, std::shared_ptr<VisualMedia const>(c.media));
    EXPECT_TRUE(pointNear(result.locationInMedia, c.inMedia, 1e-6));
  }
}

TEST(HitTester, SearchesInsideGroupsAtTheirInnerTimeAndNamesThemInnermostFirst) {
  // On a generic mixer: an outer group over (100, 200), trimmed by 10 and moved by 100 in x;
  // in it, over (40, 100), an inner group moved by 50 in y; in that, over (10, 20), a 200 by 100
  // box. So at track time t the box is active when t - 100 + 10 - 40 lies in [10, 30), and
  // covers [0, 200] by [0, 100].
  auto const project = std::make_shared<FakeProject>();
  auto const timeline = Timeline::create(project);
  timeline->newVisualMixer(640, 480);  // the frame
  auto const mixer = GenericMixer::create(project);
  timeline->addMixer("main", mixer);
  auto const track = GenericTrack::create(project);
  mixer->addTrack(track, -1);
  auto const outer = Group::create(Range<OrvTime>(0, 210), project);
  ParentlessMediaEditor(outer).trimStart(10);
  track->addMedia(outer, 100);
  setAtZero(outer->nonConstTranslation(), 0, 100);
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  outer->mixer()->newTrack<GenericTrack>(-1)->addMedia(inner, 40);
  setAtZero(inner->nonConstTranslation(), 1, 50);
  auto const box = std::make_shared<TextBox>("Box", 20, 200.0F, 100.0F, project);
  inner->mixer()->newTrack<GenericTrack>(-1)->addMedia(box, 10);

  auto const hitAt = [&](double x, double y, OrvTime time) {
    return HitTester::hitTestAtLocation(timeline, Point(x, y, 0), time, nullptr);
  };
  HitTestResult const result = hitAt(150, 60, 141);
  EXPECT_EQ(result.media, box);
  EXPECT_TRUE(pointNear(result.locationInMedia, Point(50, 10, 0), 1e-6));
  ASSERT_EQ(result.groups.size(), 2U);
  EXPECT_EQ(result.groups[0], inner);
  EXPECT_EQ(result.groups[1], outer);
  EXPECT_EQ(hitAt(150, 60, 139).media, nullptr) << "the box starts later inside";
  EXPECT_EQ(hitAt(-50, 60, 141).media, nullptr);

  // A group beside a transition is searched inside like one on its own: a group over (300, 50)
  // holding a box over (0, 100), then a transition over (350, 20).
  auto const side = Group::create(Range<OrvTime>(0, 50), project);
  auto const held = std::make_shared<TextBox>("Held", 100, 200.0F, 100.0F, project);
  side->mixer()->newTrack<GenericTrack>(-1)->addMedia(held, 0);
  auto const top = GenericTrack::create(project);
  mixer->addTrack(top, -1);
  top->addMedia(side, 300);
  top->addMedia(ImageTransition::create(20, project), 350);
  HitTestResult const beside = hitAt(0, 0, 360);
  EXPECT_EQ(beside.media, held);
  ASSERT_EQ(beside.groups.size(), 1U);
  EXPECT_EQ(beside.groups[0], side);
}

TEST_F(HitTesterTest, AUnifiedMediaIsHitWhereItsPictureIsAndAnchorsItsTransition) {
  // On a generic track of a named mixer: over (0, 100) a unified media whose picture is moved
  // by 100 in x, covering [0, 200]; over (200, 50) a box covering [-300, -100]; over (250, 20)
  // a unified media of a transition; over (270, 50) a box covering [-150, 50].
  auto const clips = GenericMixer::create(project);
  timeline->addMixer("clips", clips);
  auto const track = GenericTrack::create(project);
  clips->addTrack(track, -1);
  auto const unified = [&](std::shared_ptr<VisualMedia> picture, OrvTime duration) {
    return std::make_shared<UnifiedMedia>(AudioTransition::create(duration, project),
                                          std::move(picture), project, true);
  };
  auto const picture = box(100);
  setAtZero(picture->nonConstTranslation(), 0, 100);
  auto const recording = unified(picture, 100);
  auto const before = box(50);
  auto const after = box(50);
  setAtZero(before->nonConstTranslation(), 0, -200);
  setAtZero(after->nonConstTranslation(), 0, -50);
  track->addMedia(recording, 0);
  track->addMedia(before, 200);
  track->addMedia(unified(ImageTransition::create(20, project), 20), 250);
  track->addMedia(after, 270);

  // The unified media itself is the answer, hit in its picture's plane.
  HitTestResult const hit = HitTester::hitTestAtLocation(timeline, Point(150, 0, 0), 10, clips);
  EXPECT_EQ(hit.media, std::shared_ptr<VisualMedia const>(recording));
  EXPECT_TRUE(pointNear(hit.locationInMedia, Point(50, 0, 0), 1e-6));
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, Point(-50, 0, 0), 10, clips), nullptr);

  // Its transition is looked through to the unified media's own neighbours.
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, Point(-200, 0, 0), 260, clips), before);
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, Point(0, 0, 0), 260, clips), after);
}

TEST(HitTester, SearchesTheMixerGivenElseTheFirstNamedElseTheVisualMixer) {
  auto const project = std::make_shared<FakeProject>();
  auto const timeline = Timeline::create(project);
  Point const origin(0, 0, 0);
  EXPECT_EQ(refusalOf<OrvantaException>(
                [&] { HitTester::hitTestAtLocation(timeline, origin, 0, nullptr); }),
            "Could not perform hitTest, mixer not found");
  EXPECT_EQ(refusalOf<OrvantaException>(
                [&] { HitTester::hitTestAtLocation(nullptr, origin, 0, nullptr); }),
            "Could not perform hitTest, timeline is null");

  // A box at the origin on the visual mixer and on each of two named mixers; on "beta" an audio
  // transition lies above its box.
  auto const visual = timeline->newVisualMixer(640, 480);
  auto const inVisual = std::make_shared<TextBox>("Box", 10, 200.0F, 100.0F, project);
  visual->addTrack(VisualTrack::create(project), -1);
  visual->trackAtIndex(0)->addMedia(inVisual, 0);
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, origin, 0, nullptr), inVisual);

  auto const named = [&](std::string const& name) {
    auto const mixer = GenericMixer::create(project);
    timeline->addMixer(name, mixer);
    auto const track = GenericTrack::create(project);
    mixer->addTrack(track, -1);
    auto const media = std::make_shared<TextBox>("Box", 10, 200.0F, 100.0F, project);
    track->addMedia(media, 0);
    return std::make_pair(mixer, media);
  };
  auto const [alpha, inAlpha] = named("alpha");
  auto const [beta, inBeta] = named("beta");
  auto const sound = GenericTrack::create(project);
  beta->addTrack(sound, -1);
  sound->addMedia(AudioTransition::create(10, project), 0);

  EXPECT_EQ(HitTester::mediaAtLocation(timeline, origin, 0, nullptr), inBeta);
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, origin, 0, alpha), inAlpha);
  EXPECT_EQ(HitTester::mediaAtLocation(timeline, origin, 0, visual), inVisual);
}

}  // namespace
}  // namespace Orvanta
