/*
 * Passes camera parameter and transform calls on a timeline or visual mixer to the camera object
 * that the derived class holds. The base stores nothing itself: each call casts `this` down to
 * `Holder` and reaches the camera through `heldCamera`. The const parameter getters go through
 * `lockedRead`, which takes the project's read lock before it touches the camera; the other calls
 * go straight through.
 */
#include "orvanta/timeline/CameraForwarding.h"

#include <utility>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

// The downcast is unchecked, so it holds only while `Holder` itself derives from
// `CameraForwarding<Holder>`. A const holder does not make the pointed-to camera const, which is
// how this const method can answer a mutable reference.
template <typename Holder>
ThreeDimensionalParameters& CameraForwarding<Holder>::heldCamera() const {
  return *static_cast<Holder const&>(*this).camera_;
}

// The parameter type names a const method that answers a pointer to const, so with `Param` given
// explicitly `&ThreeDimensionalParameters::fov` resolves to the const overload.
template <typename Holder>
template <typename Param>
std::shared_ptr<Param const> CameraForwarding<Holder>::lockedRead(
    std::shared_ptr<Param const> (ThreeDimensionalParameters::*read)() const) const {
  // Taken before `heldCamera` so that the lookup of `camera_` is covered too. It ends with the
  // return, so it does not cover what the caller later does with the parameter.
  ProjectReadLock lock(static_cast<Holder const&>(*this).projectMutex());
  return (heldCamera().*read)();
}

// `heldCamera` answers a non-const reference, so this and the other mutable getters pick the
// camera's non-const overload.
template <typename Holder>
std::shared_ptr<VectorParam> CameraForwarding<Holder>::eyePositionParam() {
  return heldCamera().eyePosition();
}

template <typename Holder>
std::shared_ptr<VectorParam const> CameraForwarding<Holder>::eyePositionParam() const {
  return lockedRead<VectorParam>(&ThreeDimensionalParameters::eyePosition);
}

template <typename Holder>
std::shared_ptr<VectorParam> CameraForwarding<Holder>::eyeLookAtPositionParam() {
  return heldCamera().eyeLookAtPosition();
}

template <typename Holder>
std::shared_ptr<VectorParam const> CameraForwarding<Holder>::eyeLookAtPositionParam() const {
  return lockedRead<VectorParam>(&ThreeDimensionalParameters::eyeLookAtPosition);
}

template <typename Holder>
std::shared_ptr<VectorParam> CameraForwarding<Holder>::eyeUpVectorParam() {
  return heldCamera().eyeUpVector();
}

template <typename Holder>
std::shared_ptr<VectorParam const> CameraForwarding<Holder>::eyeUpVectorParam() const {
  return lockedRead<VectorParam>(&ThreeDimensionalParameters::eyeUpVector);
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float>> CameraForwarding<Holder>::fovParam() {
  return heldCamera().fov();
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float> const> CameraForwarding<Holder>::fovParam() const {
  return lockedRead<InterpolatingParam<float>>(&ThreeDimensionalParameters::fov);
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float>> CameraForwarding<Holder>::nearClipDistanceParam() {
  return heldCamera().nearClipDistance();
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float> const> CameraForwarding<Holder>::nearClipDistanceParam()
    const {
  return lockedRead<InterpolatingParam<float>>(&ThreeDimensionalParameters::nearClipDistance);
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float>> CameraForwarding<Holder>::farClipDistanceParam() {
  return heldCamera().farClipDistance();
}

template <typename Holder>
std::shared_ptr<InterpolatingParam<float> const> CameraForwarding<Holder>::farClipDistanceParam()
    const {
  return lockedRead<InterpolatingParam<float>>(&ThreeDimensionalParameters::farClipDistance);
}

template <typename Holder>
TransformMatrix CameraForwarding<Holder>::cameraTransformAtTime(OrvTime time) const {
  return heldCamera().cameraTransformAtTime(time);
}

template <typename Holder>
TransformMatrix CameraForwarding<Holder>::cameraTransformAtTimeLH(OrvTime time) const {
  return heldCamera().cameraTransformAtTimeLH(time);
}

// `HitTester::hitTestAtLocation` calls this and `cameraTransformAtTime` under one read lock, so
// that both matrices describe the same project state.
template <typename Holder>
TransformMatrix CameraForwarding<Holder>::projectionTransformAtTime(OrvTime time,
                                                                    Rect<int> viewport) const {
  return heldCamera().projectionTransformAtTime(time, std::move(viewport));
}

template <typename Holder>
TransformMatrix CameraForwarding<Holder>::projectionTransformAtTimeLH(OrvTime time,
                                                                      Rect<int> viewport) const {
  return heldCamera().projectionTransformAtTimeLH(time, std::move(viewport));
}

// These must stay below the definitions, since an explicit instantiation emits only the members
// defined before it. A further holder needs its own line here.
template class CameraForwarding<Timeline>;
template class CameraForwarding<VisualMixer>;

}  // namespace Orvanta
