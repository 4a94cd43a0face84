#include "orvanta/foundation/GraphicsUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numbers>

#include "orvanta/foundation/FloatingPointUtil.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/parameters/GeometryNear.h"
#include "support/parameters/TransformKeys.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::matrixNear;
using testing::pointNear;
using testing::setAtZero;

using Triple = std::array<double, 3>;

TEST(GraphicsUtil, ProjectMapsNormalisedCoordinatesToTheViewport) {
  TransformMatrix const identity;
  struct Case {
    Point p;
    Rect<int> viewport;
    Point projected;
  };
  Case const cases[] = {
      {Point(0, 0, 0), Rect<int>(0, 0, 640, 480), Point(320, 240, 0.5)},
      {Point(-1, -1, -1), Rect<int>(0, 0, 640, 480), Point(0, 0, 0)},
      {Point(1, 1, 1), Rect<int>(10, 20, 100, 50), Point(110, 70, 1)},
      {Point(0.5, -0.5, -0.5), Rect<int>(-320, -240, 640, 480), Point(160, -120, 0.25)},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(GraphicsUtil::project(c.p, identity, identity, c.viewport), c.projected) << c.p;
    EXPECT_EQ(GraphicsUtil::unProject(c.projected, identity, identity, c.viewport), c.p)
        << c.projected;
  }
}

TEST(GraphicsUtil, ProjectThroughAPerspectiveAndBack) {
  // The model moves the point 2 units in front of the camera; fovY = π/2 gives f = 1, so
  // (1, 0, -2) lands at x = 1/2, depth (4 - 3) / 2 = 1/2.
  TransformMatrix const model = TransformMatrix::translate(0, 0, -2);
  TransformMatrix const projection =
      TransformMatrix::perspectiveProjection(std::numbers::pi / 2, 1, 1, 3);
  Rect<int> const viewport(0, 0, 640, 480);
  Point const projected = GraphicsUtil::project(Point(1, 0, 0), model, projection, viewport);
  EXPECT_TRUE(pointNear(projected, Point(480, 240, 0.75)));
  EXPECT_TRUE(
      pointNear(GraphicsUtil::unProject(projected, model, projection, viewport), Point(1, 0, 0)));

  for (Point const& p : {Point(0.3, -0.7, 0.4), Point(-1.5, 2, 0.9), Point(0, 0, 0)}) {
    Point const there = GraphicsUtil::project(p, model, projection, viewport);
    EXPECT_TRUE(pointNear(GraphicsUtil::unProject(there, model, projection, viewport), p, 1e-9))
        << p;
  }
}

TEST(GraphicsUtil, DegenerateProjectionsGiveNonFiniteResults) {
  TransformMatrix const identity;
  // An empty viewport divides by zero on the way back.
  Point const back =
      GraphicsUtil::unProject(Point(5, 5, 0.5), identity, identity, Rect<int>(0, 0, 0, 480));
  EXPECT_FALSE(FloatingPointUtil::IsFiniteNumber(back.x()));
  // A point in the camera's plane has w = 0.
  TransformMatrix const projection =
      TransformMatrix::perspectiveProjection(std::numbers::pi / 2, 1, 1, 3);
  Point const projected =
      GraphicsUtil::project(Point(1, 1, 0), identity, projection, Rect<int>(0, 0, 640, 480));
  EXPECT_FALSE(FloatingPointUtil::IsFiniteNumber(projected.x()));
  // A singular model cannot be inverted.
  Point const flat = GraphicsUtil::unProject(Point(1, 1, 0.5), TransformMatrix::scale(1, 1, 0),
                                             identity, Rect<int>(0, 0, 640, 480));
  EXPECT_FALSE(FloatingPointUtil::IsValidFloatingPoint(flat.z()));
}

TEST(GraphicsUtil, ComponentsComposeInAFixedOrder) {
  Triple const one = {1, 1, 1};
  Triple const zero = {0, 0, 0};
  EXPECT_EQ(GraphicsUtil::calcTransformFromComponents(one, Point(), zero, zero, Point(10, 0, 0)),
            TransformMatrix::translate(-10, 0, 0));

  // T(5, 0, 0) · Rz(π/2) · S(2, 1, 1) · T(-1, 0, 0): the anchor moves first, then scale, then
  // rotation, then translation.
  TransformMatrix const m = GraphicsUtil::calcTransformFromComponents(
      Triple{2, 1, 1}, Point(5, 0, 0), Triple{0, 0, std::numbers::pi / 2}, zero, Point(1, 0, 0));
  EXPECT_TRUE(pointNear(m * Point(1, 0, 0), Point(5, 0, 0)));
  EXPECT_TRUE(pointNear(m * Point(2, 0, 0), Point(5, 2, 0)));
  EXPECT_TRUE(pointNear(m * Point(1, 1, 0), Point(4, 0, 0)));

  // Shear follows scale: x' = sx·(x + a·y + b·z), y' = sy·(y + c·z).
  TransformMatrix const sheared = GraphicsUtil::calcTransformFromComponents(
      Triple{2, 3, 1}, Point(), zero, Triple{0.5, 0.25, 2}, Point());
  EXPECT_EQ(sheared * Point(1, 1, 1), Point(2 * (1 + 0.5 + 0.25), 3 * (1 + 2), 1));

  TransformMatrix const all = GraphicsUtil::calcTransformFromComponents(
      Triple{2, 3, 4}, Point(5, 6, 7), Triple{0.1, 0.2, 0.3}, Triple{0.5, 0, 0}, Point(1, 1, 0));
  TransformMatrix const expected =
      TransformMatrix::translate(5, 6, 7) * TransformMatrix::rotateAroundX(0.1) *
      TransformMatrix::rotateAroundY(0.2) * TransformMatrix::rotateAroundZ(0.3) *
      TransformMatrix::scale(2, 3, 4) * TransformMatrix::shear(0.5, 0, 0) *
      TransformMatrix::translate(-1, -1, 0);
  EXPECT_TRUE(matrixNear(all, expected, 1e-14));
}

TEST(GraphicsUtil, DecompositionRecoversTheComponents) {
  struct Case {
    Triple scale;
    Point translation;
    Triple rotation;
    Triple shear;
    Point anchor;
  };
  Case const cases[] = {
      {{2, 3, 4}, Point(5, 6, 7), {0.1, 0.2, 0.3}, {0.5, 0, 0}, Point(1, 1, 0)},
      {{1, 1, 1}, Point(), {0, 0, 0}, {0, 0, 0}, Point()},
      {{0.5, 2, 1}, Point(-3, 0, 1), {-0.7, 1.1, 2.5}, {0.5, -0.25, 0.75}, Point(-2, 3, 4)},
  };
  for (Case const& c : cases) {
    TransformMatrix const m = GraphicsUtil::calcTransformFromComponents(
        c.scale, c.translation, c.rotation, c.shear, c.anchor);
    Triple scale{};
    Point translation;
    Triple rotation{};
    Triple shear{};
    GraphicsUtil::calcComponentsFromTransform(m, scale, translation, rotation, shear, c.anchor);
    EXPECT_TRUE(pointNear(Point(scale), Point(c.scale)));
    EXPECT_TRUE(pointNear(translation, c.translation));
    EXPECT_TRUE(pointNear(Point(rotation), Point(c.rotation)));
    EXPECT_TRUE(pointNear(Point(shear), Point(c.shear)));
  }
}

TEST(GraphicsUtil, DecompositionWithAGivenScaleKeepsAMirroredAxis) {
  Triple const shearNone = {0, 0, 0};
  TransformMatrix const mirrored = GraphicsUtil::calcTransformFromComponents(
      Triple{-2, 3, 4}, Point(1, 2, 3), Triple{0.1, 0.2, 0.3}, shearNone, Point());
  Triple scale{};
  Point translation;
  Triple rotation{};
  Triple shear{};

  // Without a hint every scale is a length, so the mirroring turns into a different rotation.
  GraphicsUtil::calcComponentsFromTransform(mirrored, scale, translation, rotation, shear, Point());
  EXPECT_TRUE(pointNear(Point(scale), Point(2, 3, 4)));
  EXPECT_FALSE(pointNear(Point(rotation), Point(0.1, 0.2, 0.3), 1e-3));

  GraphicsUtil::calcComponentsFromTransformGivenScale(mirrored, Triple{-1, 1, 1}, scale,
                                                      translation, rotation, shear, Point());
  EXPECT_TRUE(pointNear(Point(scale), Point(-2, 3, 4)));
  EXPECT_TRUE(pointNear(Point(rotation), Point(0.1, 0.2, 0.3)));
  EXPECT_TRUE(pointNear(translation, Point(1, 2, 3)));
}

TEST(GraphicsUtil, DecompositionWithAGivenRotation) {
  Triple const given = {0.1, 0.2, 0.3};
  TransformMatrix const m = GraphicsUtil::calcTransformFromComponents(
      Triple{2, -3, 4}, Point(1, 2, 3), given, Triple{0.5, 0, 0}, Point(1, 0, 0));
  Triple scale{};
  Point translation;
  Triple rotation{};
  Triple shear{};
  GraphicsUtil::calcComponentsFromTransformGivenRotation(m, given, scale, translation, rotation,
                                                         shear, Point(1, 0, 0));
  EXPECT_EQ(Point(rotation), Point(given));
  EXPECT_TRUE(pointNear(Point(scale), Point(2, -3, 4)));
  EXPECT_TRUE(pointNear(Point(shear), Point(0.5, 0, 0)));
  EXPECT_TRUE(pointNear(translation, Point(1, 2, 3)));
}

TEST(GraphicsUtil, RotationAnglesAtGimbalLock) {
  double rx = 9;
  double ry = 9;
  double rz = 9;
  GraphicsUtil::calcRotationXYZFromRotationMatrix(
      TransformMatrix::rotateAroundY(std::numbers::pi / 2), rx, ry, rz);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(ry, 1.5707963267948966);
  EXPECT_EQ(rz, 0);

  // The turn about z survives the lock; x is given up to it.
  GraphicsUtil::calcRotationXYZFromRotationMatrix(
      TransformMatrix::rotateAroundY(-std::numbers::pi / 2) * TransformMatrix::rotateAroundZ(0.3),
      rx, ry, rz);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(ry, -1.5707963267948966);
  EXPECT_NEAR(rz, 0.3, 1e-15);

  // A NaN matrix takes the same branch.
  TransformMatrix broken;
  broken(0, 2) = std::numeric_limits<double>::quiet_NaN();
  GraphicsUtil::calcRotationXYZFromRotationMatrix(broken, rx, ry, rz);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(ry, -1.5707963267948966);
}

// Sets dimension `i` of `group` to `value` at time 0.
TEST(GraphicsUtil, AModelMatrixAppliesTheMediaThenTheTrackThenTheMixerEachAtItsOwnTime) {
  auto const project = std::make_shared<testing::FakeProject>();
  auto const mixer = VisualMixer::create(640.0F, 480.0F, project);
  auto const track = VisualTrack::create(project);
  auto const media = std::make_shared<TextBox>("Title", 100, 320.0F, 240.0F, project);
  mixer->addTrack(track, -1);
  track->addMedia(media, 40);

  // The media: x -> 2(x - 5) + tx, tx going from 10 to 30 over its first 100 units, and
  // y -> 3(y - 5) + 20.
  setAtZero(media->nonConstTranslation(), 0, 10);
  media->nonConstTranslation()->at(0)->setKeyFrame(RationalTime(100), 30.0, RationalTime(0));
  setAtZero(media->nonConstTranslation(), 1, 20);
  setAtZero(media->nonConstScale(), 0, 2);
  setAtZero(media->nonConstScale(), 1, 3);
  setAtZero(media->nonConstAnchor(), 0, 5);
  setAtZero(media->nonConstAnchor(), 1, 5);
  // The track halves x and y and moves x from 0 to -10 over the first 100 units of the frame.
  setAtZero(track->nonConstScale(), 0, 0.5);
  setAtZero(track->nonConstScale(), 1, 0.5);
  track->nonConstTranslation()->at(0)->setKeyFrame(RationalTime(100), -10.0, RationalTime(0));
  // The mixer moves y by 100. Its camera, moved too, is no part of the model matrix.
  setAtZero(mixer->nonConstTranslation(), 1, 100);
  setAtZero(mixer->eyePositionParam(), 0, 250);

  // At frame time 90 the media is at its own time 50: tx = 20, so x -> 2x + 10 and
  // y -> 3y + 5. The track at 90 halves that and moves x by -9: x - 4 and 1.5y + 2.5. The
  // mixer adds 100 to y.
  TransformMatrix const expected(std::array<double, 16>{1, 0, 0, -4,                   //
                                                        0, 1.5, 0, 102.5, 0, 0, 1, 0,  //
                                                        0, 0, 0, 1});
  EXPECT_TRUE(matrixNear(GraphicsUtil::calcModelMatrix(mixer, track, media, 90), expected));
}

TEST(GraphicsUtil, UnderATimelineAModelMatrixAppliesTheMediaThenTheTimelineAndNoTrack) {
  auto const project = std::make_shared<testing::FakeProject>();
  auto const timeline = Timeline::create(project);
  auto const track = GenericTrack::create(project);
  auto const media = std::make_shared<TextBox>("Title", 100, 320.0F, 240.0F, project);
  track->addMedia(media, 40);

  // The media: x -> 2x + tx, tx going from 10 to 30 over its first 100 units.
  setAtZero(media->nonConstTranslation(), 0, 10);
  media->nonConstTranslation()->at(0)->setKeyFrame(RationalTime(100), 30.0, RationalTime(0));
  setAtZero(media->nonConstScale(), 0, 2);
  // The timeline moves y from 0 to 50 over the first 100 units of the frame and triples z.
  timeline->nonConstTranslation()->at(1)->setKeyFrame(RationalTime(100), 50.0, RationalTime(0));
  setAtZero(timeline->nonConstScale(), 2, 3);

  // At frame time 90 the media is at its own time 50 (x -> 2x + 20); the timeline at 90 adds
  // 45 to y and triples z.
  TransformMatrix const expected(std::array<double, 16>{2, 0, 0, 20,  //
                                                        0, 1, 0, 45,  //
                                                        0, 0, 3, 0,   //
                                                        0, 0, 0, 1});
  EXPECT_TRUE(matrixNear(GraphicsUtil::calcModelMatrix(timeline, track, media, 90), expected));
  EXPECT_TRUE(matrixNear(GraphicsUtil::calcModelMatrix(timeline, nullptr, media, 90), expected));
}

}  // namespace
}  // namespace Orvanta
