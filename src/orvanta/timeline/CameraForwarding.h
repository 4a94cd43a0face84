#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

class ThreeDimensionalParameters;

// The camera side of a holder of a `ThreeDimensionalParameters` (the timeline, the visual
// mixer), written once: each parameter accessor answers the camera's parameter of that name, the
// const forms under the project's read lock, the mutable forms without a lock; the transforms
// answer the camera's, without a lock (a caller outside a command holds the read lock itself
// around them).
//
// `Holder` derives from it and from `ProjectBound` (whose `projectMutex` is the project the
// reads lock), keeps its camera as the member `camera_` (a shared pointer, never null) and
// befriends this class:
//
//   class Timeline : ..., public CameraForwarding<Timeline>
//
// The holder's header declares its specialisation `extern`; CameraForwarding.cpp instantiates it.
template <typename Holder>
class ORVANTA_EXPORT CameraForwarding {
 public:
  std::shared_ptr<VectorParam> eyePositionParam();
  std::shared_ptr<VectorParam const> eyePositionParam() const;
  std::shared_ptr<VectorParam> eyeLookAtPositionParam();
  std::shared_ptr<VectorParam const> eyeLookAtPositionParam() const;
  std::shared_ptr<VectorParam> eyeUpVectorParam();
  std::shared_ptr<VectorParam const> eyeUpVectorParam() const;
  std::shared_ptr<InterpolatingParam<float>> fovParam();
  std::shared_ptr<InterpolatingParam<float> const> fovParam() const;
  std::shared_ptr<InterpolatingParam<float>> nearClipDistanceParam();
  std::shared_ptr<InterpolatingParam<float> const> nearClipDistanceParam() const;
  std::shared_ptr<InterpolatingParam<float>> farClipDistanceParam();
  std::shared_ptr<InterpolatingParam<float> const> farClipDistanceParam() const;

  // The camera's transforms (see `ThreeDimensionalParameters`).
  TransformMatrix cameraTransformAtTime(OrvTime time) const;
  TransformMatrix cameraTransformAtTimeLH(OrvTime time) const;
  TransformMatrix projectionTransformAtTime(OrvTime time, Rect<int> viewport) const;
  TransformMatrix projectionTransformAtTimeLH(OrvTime time, Rect<int> viewport) const;

 protected:
  CameraForwarding() = default;
  CameraForwarding(CameraForwarding const&) = default;
  CameraForwarding& operator=(CameraForwarding const&) = delete;
  ~CameraForwarding() = default;

 private:
  // The holder's camera, without a lock.
  ThreeDimensionalParameters& heldCamera() const;
  // The camera's parameter that `read` answers, under the project's read lock.
  template <typename Param>
  std::shared_ptr<Param const> lockedRead(
      std::shared_ptr<Param const> (ThreeDimensionalParameters::*read)() const) const;
};

}  // namespace Orvanta
