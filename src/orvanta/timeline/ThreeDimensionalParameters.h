#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

// The camera through which the composition is seen in three dimensions: six keyframed
// parameters, so that the camera can move over time, and the view and projection transforms
// they give at any time, in a right-handed and a left-handed form. The timeline owns one and
// shares it with its visual mixer.
//
//   parameter           kind                         default (one keyframe at 0, no lead-in)
//   "eyePosition"       3 dimensions (x, y, z)       (0, 0, 3000)
//   "eyeLookAtPosition" 3 dimensions                 (0, 0, 0)
//   "eyeUpVector"       3 dimensions                 (0, 1, 0)
//   "fov"               float                        0
//   "nearClipDistance"  float                        1.5
//   "farClipDistance"   float                        6000
//
// Keyframe times are not scaled, and every value is read at the exact time t/1. `fov` is
// stored and keyframed but not read: the projection takes its field of view from the
// viewport and the eye's distance to the point it looks at.
//
// The parameters are handed out by shared pointer: whoever edits them (commands, the host)
// edits the camera. No lock of its own: each parameter read takes the project's read lock,
// and the visual mixer and the timeline hold it around the transforms they forward.
class ORVANTA_EXPORT ThreeDimensionalParameters {
 public:
  // The six parameters with their defaults, bound to `projectMutex`.
  explicit ThreeDimensionalParameters(std::weak_ptr<ThreadSafe const> projectMutex);
  // A camera with clones of the other's six parameters: nothing is shared.
  ThreeDimensionalParameters(ThreeDimensionalParameters const& other);
  ThreeDimensionalParameters& operator=(ThreeDimensionalParameters const&) = delete;
  ~ThreeDimensionalParameters();

  std::shared_ptr<VectorParam> eyePosition();
  std::shared_ptr<VectorParam const> eyePosition() const;
  std::shared_ptr<VectorParam> eyeLookAtPosition();
  std::shared_ptr<VectorParam const> eyeLookAtPosition() const;
  std::shared_ptr<VectorParam> eyeUpVector();
  std::shared_ptr<VectorParam const> eyeUpVector() const;
  std::shared_ptr<InterpolatingParam<float>> fov();
  std::shared_ptr<InterpolatingParam<float> const> fov() const;
  std::shared_ptr<InterpolatingParam<float>> nearClipDistance();
  std::shared_ptr<InterpolatingParam<float> const> nearClipDistance() const;
  std::shared_ptr<InterpolatingParam<float>> farClipDistance();
  std::shared_ptr<InterpolatingParam<float> const> farClipDistance() const;

  // The length of eye minus look-at point at `time`.
  double distanceBetweenEyeAndLookAt(OrvTime time) const;

  // `TransformMatrix::cameraLookAt(eye, lookAt, up)` at `time`.
  TransformMatrix cameraTransformAtTime(OrvTime time) const;
  // `TransformMatrix::cameraLookAtLH` of the three points at `time`, each with its z negated.
  TransformMatrix cameraTransformAtTimeLH(OrvTime time) const;

  // `TransformMatrix::perspectiveProjection(fovY, aspect, near, far)` at `time`, with
  // fovY = 2·atan2(height / 2, distanceBetweenEyeAndLookAt(time)), so that a plane through
  // the look-at point is seen exactly as high as the viewport, aspect = width / height, and
  // near and far the clip distances at `time`. The viewport's x and y are not read. A viewport
  // of height 0 has no aspect: the identity.
  TransformMatrix projectionTransformAtTime(OrvTime time, Rect<int> viewport) const;
  // The same ending in `TransformMatrix::perspectiveProjectionLH`.
  TransformMatrix projectionTransformAtTimeLH(OrvTime time, Rect<int> viewport) const;

 private:
  // The vertical field of view, the aspect and the clip distances at `time`.
  struct Perspective {
    double fovY;
    double aspect;
    double near;
    double far;
  };
  Perspective perspectiveAtTime(OrvTime time, Rect<int> const& viewport) const;
  // The projection that `make` (`TransformMatrix::perspectiveProjection` or its left-handed
  // form) gives of the perspective at `time`; the identity for a viewport of height 0.
  using MakeProjection = TransformMatrix (*)(double fovY, double aspect, double near, double far);
  TransformMatrix projectionAtTime(OrvTime time, Rect<int> const& viewport,
                                   MakeProjection make) const;

  std::shared_ptr<VectorParam> eyePosition_;
  std::shared_ptr<VectorParam> eyeLookAtPosition_;
  std::shared_ptr<VectorParam> eyeUpVector_;
  std::shared_ptr<InterpolatingParam<float>> fov_;
  std::shared_ptr<InterpolatingParam<float>> nearClipDistance_;
  std::shared_ptr<InterpolatingParam<float>> farClipDistance_;
};

}  // namespace Orvanta
