#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/timeline/CameraForwarding.h"
#include "orvanta/timeline/FrameForwarding.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/MixerKind.h"

namespace Orvanta {

class AbstractVisualTrack;
class ThreeDimensionalParameters;
template <typename T>
class Attribute;

class ORVANTA_EXPORT VisualMixer;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT CameraForwarding<VisualMixer>;
extern template class ORVANTA_EXPORT FrameForwarding<VisualMixer>;
extern template class ORVANTA_EXPORT MixerKind<VisualMixer, AbstractVisualTrack>;

// The mixer of the picture: the timeline's visual and image tracks in stacking order (index 0
// first). Beside what every mixer has, it carries the frame's width and height (float
// attributes), the three-dimensional camera, and one transform for the whole picture (the five
// keyframed groups of `TransformerImpl`, their keyframe times unscaled). When the timeline
// makes its visual mixer, width, height and camera are the timeline's own objects, shared.
//
// It answers 12 parameters (the camera's) and 2 attributes (width and height) but writes none
// of them: the timeline that shares them writes their values. So its XML holds an empty
// parameters and an empty attributes block, and the transform after the tracks:
//
//   <VisualMixer id="1"  >
//    <Parameters>
//    </Parameters>
//    <Attributes>
//    </Attributes>
//    <Tracks>
//    </Tracks>
//    <Transformer>
//     (translation, rotation, shear, scale and anchor)
//    </Transformer>
//   </VisualMixer>
//
// Locking as for every mixer. The const width, height and camera accessors,
// `distanceBetweenEyeAndLookAt` and `numParameters` take the project's read lock; the mutable
// accessors and the camera transforms take none of their own (each parameter read locks).
class ORVANTA_EXPORT VisualMixer : public MixerKind<VisualMixer, AbstractVisualTrack>,
                                   public TransformerImpl,
                                   public CameraForwarding<VisualMixer>,
                                   public FrameForwarding<VisualMixer> {
 public:
  // `addTrack` admits visual and image tracks only (`kTrackRefusal` otherwise);
  // `trackAtIndex`, `trackBegin` and `trackEnd` answer visual tracks and `copyPortion` visual
  // mixers, each keeping copies of the width, height, camera and transform (see `MixerKind`).
  using VisualTrackIterator = KindTrackIterator;
  // Keeps the project read-locked while it or a copy lives.
  using ConstVisualTrackIterator = ConstKindTrackIterator;

  // An empty visual mixer with a frame of `width` by `height` and a camera of its own, each
  // new, bound to `projectMutex`; owned by a new shared pointer.
  static std::shared_ptr<VisualMixer> create(float width, float height,
                                             std::weak_ptr<ThreadSafe const> projectMutex);

  // An empty visual mixer with new width and height attributes, a new camera with its
  // defaults and the identity transform, all bound to `projectMutex`. Own it by a shared
  // pointer before adding tracks.
  VisualMixer(float width, float height, std::weak_ptr<ThreadSafe const> projectMutex);
  // The same sharing the given width, height and camera (as the timeline does with its own).
  VisualMixer(std::shared_ptr<Attribute<float>> width, std::shared_ptr<Attribute<float>> height,
              std::shared_ptr<ThreeDimensionalParameters> camera,
              std::weak_ptr<ThreadSafe const> projectMutex);
  ~VisualMixer() override;

  // Made under the project's read lock (see `Mixer::clone`): width, height, camera and
  // transform are copies, shared with nobody.
  [[nodiscard]] VisualMixer* clone() const override;

  // ---- Frame and camera

  // The frame's width and height: see `FrameForwarding`. The camera itself, shared with the caller.
  std::shared_ptr<ThreeDimensionalParameters> camera();
  std::shared_ptr<ThreeDimensionalParameters const> camera() const;

  // The camera's parameters and transforms: see `CameraForwarding`. Its distance between eye
  // and look-at point (see `ThreeDimensionalParameters`), read-locked.
  double distanceBetweenEyeAndLookAt(OrvTime time) const;

  // ---- Parameters and XML

  // 12, read-locked.
  int numParameters() const override;
  // The camera's parameters: eyePosition0 .. 2, eyeLookAtPosition0 .. 2, eyeUpVector0 .. 2,
  // fov, nearClipDistance, farClipDistance; the list holds the project's read lock while it
  // lives.
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // 2: width and height.
  int numAttributes() const override;

  // Every mixer's body, then the "Transformer" block at the same level. Read-locked.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  VisualMixer(VisualMixer const& other);

 private:
  friend class CameraForwarding<VisualMixer>;
  friend class FrameForwarding<VisualMixer>;
  friend class MixerKind<VisualMixer, AbstractVisualTrack>;

  // The name of its element.
  static constexpr char const* kXmlName = "VisualMixer";

  // What `addTrack` throws, as a `TypeException`, for a track of another kind.
  static constexpr char const* kTrackRefusal = "VisualTrack";

  std::shared_ptr<Attribute<float>> width_;
  std::shared_ptr<Attribute<float>> height_;
  std::shared_ptr<ThreeDimensionalParameters> camera_;
};

}  // namespace Orvanta
