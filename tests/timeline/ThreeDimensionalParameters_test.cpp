/*
 * Checks the camera parameters that give three-dimensional effects their view and projection
 * matrices. The tests read the default keyframes, derive the expected matrices for right-handed
 * and left-handed (LH) use from them, then move keyframes and compare again. The field of view in
 * use comes from the distance between eye and look-at point and from the viewport's height, not
 * from the stored fov parameter. Matrices are compared exactly where the arithmetic is exact, and
 * within a tolerance where the projection goes through trigonometry.
 */
#include "orvanta/timeline/ThreeDimensionalParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/RationalTime.h"
#include "support/parameters/GeometryNear.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::matrixNear;

// Takes the sixteen values row by row, so an expected matrix reads in the source as it is written
// on paper.
TransformMatrix rows(std::array<double, 16> const& values) {
  return TransformMatrix(values);
}

class ThreeDimensionalParametersTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  ThreeDimensionalParameters camera{project};
  // The position comes first, then width and height: 640 by 480, an aspect of 4 to 3.
  Rect<int> const viewport{0, 0, 640, 480};
};

TEST_F(ThreeDimensionalParametersTest, HoldsItsSixParametersWithOneDefaultKeyframeEach) {
  struct Case {
    std::shared_ptr<ParameterInterface const> parameter;
    std::string name;
  };
  // Reading through a const reference selects the const accessors, which hand out read-only
  // parameters.
  ThreeDimensionalParameters const& reader = camera;
  // The digit at the end of a vector parameter's name is its component's index, so eyePosition2 is
  // z.
  std::vector<Case> const cases = {
      {reader.eyePosition()->at(2), "eyePosition2"},
      {reader.eyeLookAtPosition()->at(0), "eyeLookAtPosition0"},
      {reader.eyeUpVector()->at(1), "eyeUpVector1"},
      {reader.fov(), "fov"},
      {reader.nearClipDistance(), "nearClipDistance"},
      {reader.farClipDistance(), "farClipDistance"},
  };
  for (Case const& test : cases) {
    EXPECT_EQ(test.parameter->name(), test.name);
    EXPECT_EQ(test.parameter->numKeyFrames(), 1);
  }
  RationalTime const zero(0);
  EXPECT_EQ(reader.eyePosition()->at(2)->valueAtTime(zero), 3000.0);
  EXPECT_EQ(reader.eyeUpVector()->at(1)->valueAtTime(zero), 1.0);
  // The stored field of view starts at 0, which would be useless in a projection; the matrices do
  // not depend on it.
  EXPECT_EQ(reader.fov()->valueAtTime(zero), 0.0F);
  EXPECT_EQ(reader.nearClipDistance()->valueAtTime(zero), 1.5F);
  EXPECT_EQ(reader.farClipDistance()->valueAtTime(zero), 6000.0F);
  EXPECT_EQ(camera.distanceBetweenEyeAndLookAt(0), 3000.0);
}

TEST_F(ThreeDimensionalParametersTest, LooksFromItsDefaultEyeThroughExactViewMatrices) {
  // Eye (0, 0, 3000) looking at the origin with up (0, 1, 0): only the eye's translation.
  EXPECT_EQ(camera.cameraTransformAtTime(0), rows({1, 0, 0, 0,  //
                                                   0, 1, 0, 0,  //
                                                   0, 0, 1, -3000, 0, 0, 0, 1}));
  // Left-handed, the eye taken as (0, 0, -3000): the translation stands in the bottom row.
  EXPECT_EQ(camera.cameraTransformAtTimeLH(0), rows({1, 0, 0, 0,  //
                                                     0, 1, 0, 0,  //
                                                     0, 0, 1, 0,  //
                                                     0, 0, 3000, 1}));
}

TEST_F(ThreeDimensionalParametersTest, ProjectsAPlaneThroughTheLookAtPointAsHighAsTheViewport) {
  // fovY = 2·atan2(240, 3000), so f = 3000 / 240 = 12.5 and f / aspect = 12.5 · 480 / 640.
  TransformMatrix const rightHanded = rows({9.375, 0, 0, 0,  //
                                            0, 12.5, 0, 0,   //
                                            0, 0, -6001.5 / 5998.5, -18000 / 5998.5, 0, 0, -1, 0});
  // The left-handed form maps depth to 0 to 1 instead: far / (far - near), and -near · far / (far
  // - near) = -9000 / 5998.5 in the bottom row.
  TransformMatrix const leftHanded = rows({9.375, 0, 0, 0,  //
                                           0, 12.5, 0, 0,   //
                                           0, 0, 6000 / 5998.5, 1, 0, 0, -9000 / 5998.5, 0});
  EXPECT_TRUE(matrixNear(camera.projectionTransformAtTime(0, viewport), rightHanded));
  EXPECT_TRUE(matrixNear(camera.projectionTransformAtTimeLH(0, viewport), leftHanded));

  // The viewport's place and the stored field of view change nothing.
  Rect<int> const moved(100, -50, 640, 480);
  // Both sides run the same calculation on the same size, so they must match to the last bit.
  EXPECT_EQ(camera.projectionTransformAtTime(0, moved),
            camera.projectionTransformAtTime(0, viewport));
  TransformMatrix const before = camera.projectionTransformAtTime(0, viewport);
  TransformMatrix const beforeLH = camera.projectionTransformAtTimeLH(0, viewport);
  // The new value differs clearly from the derived angle, so using it would change both matrices.
  camera.fov()->setKeyFrameValue(RationalTime(0), 1.2F);
  EXPECT_EQ(camera.projectionTransformAtTime(0, viewport), before);
  EXPECT_EQ(camera.projectionTransformAtTimeLH(0, viewport), beforeLH);
}

// The aspect, width over height, cannot be formed with a height of 0, so both projections fall
// back to the default matrix.
TEST_F(ThreeDimensionalParametersTest, AViewportWithoutHeightGivesTheIdentity) {
  Rect<int> const flat(0, 0, 640, 0);
  EXPECT_EQ(camera.projectionTransformAtTime(0, flat), TransformMatrix());
  EXPECT_EQ(camera.projectionTransformAtTimeLH(0, flat), TransformMatrix());
}

TEST_F(ThreeDimensionalParametersTest, FollowsItsKeyframesBetweenTheirTimes) {
  // Eye and look-at point move sideways together, so the direction of view stays straight and only
  // the translation changes.
  camera.eyePosition()->at(2)->setKeyFrame(RationalTime(100), 6000.0, RationalTime(0));
  camera.eyePosition()->at(0)->setKeyFrame(RationalTime(100), 200.0, RationalTime(0));
  camera.eyeLookAtPosition()->at(0)->setKeyFrame(RationalTime(100), 200.0, RationalTime(0));

  // At 50 the eye stands at (100, 0, 4500) looking at (100, 0, 0): a narrower field of view.
  EXPECT_EQ(camera.distanceBetweenEyeAndLookAt(50), 4500.0);
  TransformMatrix const projection = camera.projectionTransformAtTime(50, viewport);
  // Halfway between 3000 and 6000 the distance is 4500, so the focal term rises from 12.5 to
  // 18.75; the horizontal one is 18.75 · 0.75 = 14.0625.
  EXPECT_NEAR(projection(1, 1), 4500.0 / 240.0, 1e-12);
  EXPECT_NEAR(projection(0, 0), 4500.0 / 240.0 * 0.75, 1e-12);
  EXPECT_EQ(camera.cameraTransformAtTime(50), rows({1, 0, 0, -100,  //
                                                    0, 1, 0, 0,     //
                                                    0, 0, 1, -4500, 0, 0, 0, 1}));
}

TEST_F(ThreeDimensionalParametersTest, ACopySharesNoParameter) {
  // Copied before the edits below, so a parameter shared between the two would carry the new
  // values into the copy.
  ThreeDimensionalParameters const copy(camera);
  camera.eyePosition()->at(2)->setKeyFrameValue(RationalTime(0), 1000.0);
  camera.farClipDistance()->setKeyFrameValue(RationalTime(0), 10.0F);

  EXPECT_EQ(copy.distanceBetweenEyeAndLookAt(0), 3000.0);
  EXPECT_EQ(copy.farClipDistance()->valueAtTime(RationalTime(0)), 6000.0F);
  // The const view of camera makes both sides come from the same read-only accessor; the pointers
  // must differ even where the values agree.
  EXPECT_NE(copy.eyePosition(), std::as_const(camera).eyePosition());
  EXPECT_NE(copy.fov(), std::as_const(camera).fov());
  EXPECT_EQ(camera.distanceBetweenEyeAndLookAt(0), 1000.0);
}

}  // namespace
}  // namespace Orvanta
