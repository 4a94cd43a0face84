/*
 * Shoots rays at single media and checks what a hit tester has recorded afterwards. A tester is
 * built from a ray's origin and direction, a placement matrix and a time, is given one media
 * through test(), and is then read through hit(), hitPoint() and the accessors for a transition,
 * group or unified media. The cases run from the choice made by media kind, through unified media
 * and moving boxes on a track, to rays and placements that have no single crossing point. Where a
 * hit point is checked, it is in the media's own coordinates.
 */
#include "orvanta/timeline/detail/VisualMediaHitTester.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/media/KindedMedia.h"
#include "support/parameters/GeometryNear.h"
#include "support/parameters/TransformKeys.h"
#include "support/parameters/TypeRefusal.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using detail::VisualMediaHitTester;
using testing::FakeProject;
using testing::KindedTextBox;
using testing::pointNear;
using testing::refusalOf;
using testing::setAt;

// A ray straight down the z axis onto the point (x, y) of the plane z = 0.
struct RayOnto {
  // The start height is free as long as it is above the plane: with direction (0, 0, -1) x and y
  // never change, so the ray crosses z = 0 at exactly (x, y).
  RayOnto(double x, double y) : origin(x, y, 3000) {}

  Point origin;
  Point direction{0, 0, -1};
};

TEST(VisualMediaHitTester, TestsEachKindAsItsKindSays) {
  auto const project = std::make_shared<FakeProject>();
  RayOnto const ray(0, 0);
  TransformMatrix const identity;
  enum class Answer { Hit, NotHit };
  // Together with the refusals below, this has to name every kind that everyConstMediaKind()
  // yields. A kind found in neither map makes answers.at() throw std::out_of_range, so a new kind
  // fails here until its answer is written down.
  std::map<std::string, Answer> const answers = {
      {"UnifiedMedia", Answer::NotHit}, {"TextBox", Answer::Hit},
      {"StandardVMFile", Answer::Hit},  {"ScreenVMFile", Answer::Hit},
      {"ScreenIMFile", Answer::Hit},    {"ImageTransition", Answer::NotHit},
      {"IMFile", Answer::Hit},          {"Group", Answer::NotHit},
      {"Callout", Answer::Hit}};
  std::map<std::string, std::string> const refusals = {
      {"Caption", "Caption media can't be tested for geometry"},
      {"AudioTransition", "Audio media can't be tested for geometry"},
      {"AMFile", "Audio media can't be tested for geometry"}};
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    auto const stand = std::make_shared<KindedTextBox>(project, dispatch);
    VisualMediaHitTester tester(ray.origin, ray.direction, identity, 10);
    if (refusals.contains(kind)) {
      // These kinds throw instead of reporting a miss, so the message is compared and the reads of
      // the tester are skipped.
      EXPECT_EQ(refusalOf([&] { tester.test(stand); }), refusals.at(kind));
      continue;
    }
    tester.test(stand);
    EXPECT_EQ(tester.hit(), answers.at(kind) == Answer::Hit);
    EXPECT_EQ(tester.hitPoint(), Point());
    EXPECT_EQ(tester.transition(), nullptr);
  }

  // An image transition is remembered for the search around it, a group for the search inside
  // it; a media of no kind is not hit.
  auto const transition = ImageTransition::create(30, project);
  VisualMediaHitTester transitionTester(ray.origin, ray.direction, identity, 10);
  transitionTester.test(transition);
  EXPECT_FALSE(transitionTester.hit());
  EXPECT_EQ(transitionTester.transition(), transition);
  EXPECT_EQ(transitionTester.group(), nullptr);
  auto const group = Group::create(Range<OrvTime>(0, 30), project);
  VisualMediaHitTester groupTester(ray.origin, ray.direction, identity, 10);
  groupTester.test(group);
  EXPECT_FALSE(groupTester.hit());
  EXPECT_EQ(groupTester.group(), group);
  EXPECT_EQ(groupTester.transition(), nullptr);
  VisualMediaHitTester noKindTester(ray.origin, ray.direction, identity, 10);
  // A null dispatch gives the media no kind to answer with, and the test must neither throw nor
  // hit.
  noKindTester.test(std::make_shared<KindedTextBox>(project, nullptr));
  EXPECT_FALSE(noKindTester.hit());
}

TEST(VisualMediaHitTester, TestsAUnifiedMediaThroughItsVisualHalf) {
  auto const project = std::make_shared<FakeProject>();
  TransformMatrix const identity;
  // A box moved by 100 in x, covering [0, 200]: hit at 150, at its own (50, 0).
  auto const box = std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project);
  // The 200 wide box is centred on its own origin, so its span of -100 to 100 becomes 0 to 200 on
  // the plane.
  testing::setAtZero(box->nonConstTranslation(), 0, 100);
  auto const media =
      std::make_shared<UnifiedMedia>(AudioTransition::create(100, project), box, project, true);
  RayOnto const onBox(150, 0);
  VisualMediaHitTester tester(onBox.origin, onBox.direction, identity, 10);
  tester.test(media);
  EXPECT_TRUE(tester.hit());
  // The point is taken back through the box's translation: 150 - 100 = 50.
  EXPECT_TRUE(pointNear(tester.hitPoint(), Point(50, 0, 0), 1e-9));
  EXPECT_EQ(tester.unifiedMedia(), media);
  // In the box's own coordinates this ray lands at -50 - 100 = -150, left of its edge at -100.
  RayOnto const beside(-50, 0);
  VisualMediaHitTester missed(beside.origin, beside.direction, identity, 10);
  missed.test(media);
  EXPECT_FALSE(missed.hit());

  // A unified media of a transition: the transition is remembered with it.
  auto const transition = ImageTransition::create(30, project);
  auto const crossing = std::make_shared<UnifiedMedia>(AudioTransition::create(30, project),
                                                       transition, project, true);
  VisualMediaHitTester around(onBox.origin, onBox.direction, identity, 10);
  around.test(crossing);
  EXPECT_FALSE(around.hit());
  EXPECT_EQ(around.transition(), transition);
  EXPECT_EQ(around.unifiedMedia(), crossing);
}

TEST(VisualMediaHitTester, TestsTheMediaAtItsOwnTimeUnderTheGivenPlacement) {
  // A 200 by 100 box over (40, 100), moving in x from 0 to 100 over its length.
  auto const project = std::make_shared<FakeProject>();
  auto const track = VisualTrack::create(project);
  auto const box = std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project);
  // The start of 40 is what separates track time from the media's own time: own time = track time
  // - 40.
  track->addMedia(box, 40);
  setAt(box->nonConstTranslation(), 0, 100, 100);
  TransformMatrix const identity;

  // At track time 90 the box is at its own time 50, moved by 50: it covers x in [-50, 150].
  RayOnto const inside(140, 0);
  VisualMediaHitTester at90(inside.origin, inside.direction, identity, 90);
  at90.test(box);
  EXPECT_TRUE(at90.hit());
  // At own time 50 the box has moved by 50, so the ray at 140 meets it at 140 - 50 = 90.
  EXPECT_TRUE(pointNear(at90.hitPoint(), Point(90, 0, 0), 1e-9));
  // Track time 40 is own time 0, before any movement: the box covers -100 to 100 and the same ray
  // at 140 passes it.
  VisualMediaHitTester at40(inside.origin, inside.direction, identity, 40);
  at40.test(box);
  EXPECT_FALSE(at40.hit());

  // The placement applies after the media's own transform: moved by -100 in x, the box covers
  // [-150, 50] at time 90.
  TransformMatrix const placement = TransformMatrix::translate(-100, 0, 0);
  VisualMediaHitTester placed(inside.origin, inside.direction, placement, 90);
  placed.test(box);
  EXPECT_FALSE(placed.hit());
  RayOnto const left(-140, 0);
  VisualMediaHitTester placedLeft(left.origin, left.direction, placement, 90);
  placedLeft.test(box);
  EXPECT_TRUE(placedLeft.hit());
  // Both moves are undone, the placement and the box's own: -140 + 100 - 50 = -90.
  EXPECT_TRUE(pointNear(placedLeft.hitPoint(), Point(-90, 0, 0), 1e-9));
}

TEST(VisualMediaHitTester, ARayAlongThePlaneOrAFlattenedMediaHitsNothing) {
  auto const project = std::make_shared<FakeProject>();
  auto const box = std::make_shared<TextBox>("Box", 100, 200.0F, 100.0F, project);
  TransformMatrix const identity;
  Point const origin(0, 0, 0);
  Point const along(1, 0, 0);
  // The ray starts at the centre of the box but runs within its plane, so there is no single
  // crossing point and the answer is a miss.
  VisualMediaHitTester parallel(origin, along, identity, 10);
  parallel.test(box);
  EXPECT_FALSE(parallel.hit());

  RayOnto const ray(0, 0);
  // Scaling x by 0 leaves a matrix with no inverse, so a point on the plane can't be taken back to
  // one point of the box. That must end as a miss, even for a ray through the centre.
  TransformMatrix const flattened = TransformMatrix::scale(0, 1, 1);
  VisualMediaHitTester singular(ray.origin, ray.direction, flattened, 10);
  singular.test(box);
  EXPECT_FALSE(singular.hit());
}

}  // namespace
}  // namespace Orvanta
