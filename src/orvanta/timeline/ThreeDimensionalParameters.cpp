/*
 * Turns keyframed camera parameters into view and projection matrices. Each transform first
 * samples the eye, look-at and up vectors or the clip distances at the requested time, then passes
 * plain values to `TransformMatrix`; no result is cached, so an edited keyframe counts from the
 * next call. The left-handed view mirrors its points in z, whereas both projections share one
 * calculation and differ only in the matrix function at the end.
 */
#include "orvanta/timeline/ThreeDimensionalParameters.h"

#include <cmath>
#include <string>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/VectorUtil.h"
#include "orvanta/model/sharedClone.h"

namespace Orvanta {

namespace {

// A group of three dimensions, each holding one keyframe at 0 without lead-in.
std::shared_ptr<VectorParam> makeVector(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                        std::string const& name, Point const& value) {
  // Dimensions 0, 1 and 2 hold x, y and z; `pointAt` reads them back in this order, so the two
  // must change together. Each dimension has its own keyframes and can be animated alone.
  auto vector = std::make_shared<VectorParam>(projectMutex, 3, name, nullptr);
  vector->at(0)->setKeyFrame(RationalTime(0), value.x(), RationalTime(0));
  vector->at(1)->setKeyFrame(RationalTime(0), value.y(), RationalTime(0));
  vector->at(2)->setKeyFrame(RationalTime(0), value.z(), RationalTime(0));
  return vector;
}

std::shared_ptr<InterpolatingParam<float>> makeFloat(
    std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& name, float value) {
  auto parameter = std::make_shared<InterpolatingParam<float>>(projectMutex, name, nullptr);
  parameter->setKeyFrame(RationalTime(0), value, RationalTime(0));
  return parameter;
}

Point pointAt(VectorParam const& vector, OrvTime time) {
  // The three reads lock separately. The coordinates are sure to belong to one state of the
  // project only if the caller holds the read lock around the call.
  RationalTime const at(time);
  return Point(vector.at(0)->valueAtTime(at), vector.at(1)->valueAtTime(at),
               vector.at(2)->valueAtTime(at));
}

// The point with its z negated, for the left-handed view.
Point mirroredZ(Point const& p) {
  return Point(p.x(), p.y(), -p.z());
}

}  // namespace

// `projectMutex` is copied into each parameter and never moved, as the next one still needs it.
// With these defaults the look-at point lies 3000 from the eye, halfway to the far clip distance
// of 6000.
ThreeDimensionalParameters::ThreeDimensionalParameters(std::weak_ptr<ThreadSafe const> projectMutex)
    : eyePosition_(makeVector(projectMutex, "eyePosition", Point(0, 0, 3000.0))),
      eyeLookAtPosition_(makeVector(projectMutex, "eyeLookAtPosition", Point(0, 0, 0))),
      eyeUpVector_(makeVector(projectMutex, "eyeUpVector", Point(0, 1.0, 0))),
      fov_(makeFloat(projectMutex, "fov", 0.0F)),
      nearClipDistance_(makeFloat(projectMutex, "nearClipDistance", 1.5F)),
      farClipDistance_(makeFloat(projectMutex, "farClipDistance", 6000.0F)) {}

// Copying the shared pointers instead would let a keyframe set on one camera move the other.
ThreeDimensionalParameters::ThreeDimensionalParameters(ThreeDimensionalParameters const& other)
    : eyePosition_(other.eyePosition_->clone()),
      eyeLookAtPosition_(other.eyeLookAtPosition_->clone()),
      eyeUpVector_(other.eyeUpVector_->clone()),
      fov_(sharedClone(*other.fov_)),
      nearClipDistance_(sharedClone(*other.nearClipDistance_)),
      farClipDistance_(sharedClone(*other.farClipDistance_)) {}

ThreeDimensionalParameters::~ThreeDimensionalParameters() = default;

std::shared_ptr<VectorParam> ThreeDimensionalParameters::eyePosition() {
  return eyePosition_;
}

// The same parameter as the mutable form returns, not a snapshot: the caller cannot edit it
// through this pointer but sees later edits made elsewhere.
std::shared_ptr<VectorParam const> ThreeDimensionalParameters::eyePosition() const {
  return eyePosition_;
}

std::shared_ptr<VectorParam> ThreeDimensionalParameters::eyeLookAtPosition() {
  return eyeLookAtPosition_;
}

std::shared_ptr<VectorParam const> ThreeDimensionalParameters::eyeLookAtPosition() const {
  return eyeLookAtPosition_;
}

std::shared_ptr<VectorParam> ThreeDimensionalParameters::eyeUpVector() {
  return eyeUpVector_;
}

std::shared_ptr<VectorParam const> ThreeDimensionalParameters::eyeUpVector() const {
  return eyeUpVector_;
}

std::shared_ptr<InterpolatingParam<float>> ThreeDimensionalParameters::fov() {
  return fov_;
}

std::shared_ptr<InterpolatingParam<float> const> ThreeDimensionalParameters::fov() const {
  return fov_;
}

std::shared_ptr<InterpolatingParam<float>> ThreeDimensionalParameters::nearClipDistance() {
  return nearClipDistance_;
}

std::shared_ptr<InterpolatingParam<float> const> ThreeDimensionalParameters::nearClipDistance()
    const {
  return nearClipDistance_;
}

std::shared_ptr<InterpolatingParam<float>> ThreeDimensionalParameters::farClipDistance() {
  return farClipDistance_;
}

std::shared_ptr<InterpolatingParam<float> const> ThreeDimensionalParameters::farClipDistance()
    const {
  return farClipDistance_;
}

// Never negative, and 0 when the two points coincide. Negating z in both points leaves it
// unchanged, which is why the left-handed projection can use it as it is.
double ThreeDimensionalParameters::distanceBetweenEyeAndLookAt(OrvTime time) const {
  return VectorUtil::length(pointAt(*eyePosition_, time) - pointAt(*eyeLookAtPosition_, time));
}

TransformMatrix ThreeDimensionalParameters::cameraTransformAtTime(OrvTime time) const {
  return TransformMatrix::cameraLookAt(pointAt(*eyePosition_, time),
                                       pointAt(*eyeLookAtPosition_, time),
                                       pointAt(*eyeUpVector_, time));
}

// All three vectors are mirrored, or the view would be skewed against the scene. The default eye
// (0, 0, 3000) becomes (0, 0, -3000), so the camera looks towards positive z instead of negative
// z; the default up vector has no z and keeps its direction.
TransformMatrix ThreeDimensionalParameters::cameraTransformAtTimeLH(OrvTime time) const {
  return TransformMatrix::cameraLookAtLH(mirroredZ(pointAt(*eyePosition_, time)),
                                         mirroredZ(pointAt(*eyeLookAtPosition_, time)),
                                         mirroredZ(pointAt(*eyeUpVector_, time)));
}

TransformMatrix ThreeDimensionalParameters::projectionTransformAtTime(OrvTime time,
                                                                      Rect<int> viewport) const {
  return projectionAtTime(time, viewport, &TransformMatrix::perspectiveProjection);
}

TransformMatrix ThreeDimensionalParameters::projectionTransformAtTimeLH(OrvTime time,
                                                                        Rect<int> viewport) const {
  return projectionAtTime(time, viewport, &TransformMatrix::perspectiveProjectionLH);
}

// Both projections pass through here, so the height test and the perspective stay the same for
// either handedness.
TransformMatrix ThreeDimensionalParameters::projectionAtTime(OrvTime time,
                                                             Rect<int> const& viewport,
                                                             MakeProjection make) const {
  // Must come before `perspectiveAtTime`, which divides by the height: a viewport of 1920 by 0
  // would give an infinite aspect.
  if (viewport.height() == 0) {
    return TransformMatrix();
  }
  Perspective const p = perspectiveAtTime(time, viewport);
  return make(p.fovY, p.aspect, p.near, p.far);
}

ThreeDimensionalParameters::Perspective ThreeDimensionalParameters::perspectiveAtTime(
    OrvTime time, Rect<int> const& viewport) const {
  // Half the height and the distance to the look-at point form a right triangle whose angle at the
  // eye is half the field of view. For the default camera and a viewport of 1920 by 1080 that is
  // atan2(540, 3000), about 0.178, so `fovY` is about 0.356 radians or 20.4 degrees, and the
  // aspect is about 1.78.
  double const halfHeight = viewport.height() * 0.5;
  RationalTime const at(time);
  // `atan2` takes a distance of 0 without dividing by it: a positive height then gives a field of
  // view of π. The casts make the aspect a floating-point division; in integers 1920 / 1080 would
  // be 1.
  return Perspective{
      .fovY = 2.0 * std::atan2(halfHeight, distanceBetweenEyeAndLookAt(time)),
      .aspect = static_cast<double>(viewport.width()) / static_cast<double>(viewport.height()),
      .near = static_cast<double>(nearClipDistance_->valueAtTime(at)),
      .far = static_cast<double>(farClipDistance_->valueAtTime(at)),
  };
}

}  // namespace Orvanta
