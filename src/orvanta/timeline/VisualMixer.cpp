/*
 * Builds, copies and writes out the mixer that holds the frame size, the camera and the picture's
 * transform. Every fresh mixer passes through the constructor that takes ready-made width, height
 * and camera objects: the one taking plain numbers makes new ones and delegates to it. Copying
 * instead duplicates the three, so a clone's frame and camera can change without touching the
 * source. The parameter count and the parameter list are written separately and must agree.
 */
#include "orvanta/timeline/VisualMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"

namespace Orvanta {

std::shared_ptr<VisualMixer> VisualMixer::create(float width, float height,
                                                 std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<VisualMixer>(width, height, std::move(projectMutex));
}

// `projectMutex` is copied into each argument, not moved, because it is used several times and the
// order in which arguments are evaluated is not fixed.
VisualMixer::VisualMixer(float width, float height, std::weak_ptr<ThreadSafe const> projectMutex)
    : VisualMixer(std::make_shared<Attribute<float>>(width, projectMutex),
                  std::make_shared<Attribute<float>>(height, projectMutex),
                  std::make_shared<ThreeDimensionalParameters>(projectMutex), projectMutex) {}

// Keeps the given pointers as they are, so a change made through them elsewhere shows here too.
VisualMixer::VisualMixer(std::shared_ptr<Attribute<float>> width,
                         std::shared_ptr<Attribute<float>> height,
                         std::shared_ptr<ThreeDimensionalParameters> camera,
                         std::weak_ptr<ThreadSafe const> projectMutex)
    : MixerKind(projectMutex),
      TransformerImpl(projectMutex, nullptr),
      width_(std::move(width)),
      height_(std::move(height)),
      camera_(std::move(camera)) {}

// Reads `other` without a lock of its own; `clone` gets here under the project's read lock.
VisualMixer::VisualMixer(VisualMixer const& other)
    : MixerKind(other),
      TransformerImpl(other),
      CameraForwarding(other),
      FrameForwarding(other),
      width_(other.width_->clone()),
      height_(other.height_->clone()),
      camera_(std::make_shared<ThreeDimensionalParameters>(*other.camera_)) {}

VisualMixer::~VisualMixer() = default;

VisualMixer* VisualMixer::clone() const {
  return lockedCopy();
}

// ---- Frame and camera

std::shared_ptr<ThreeDimensionalParameters> VisualMixer::camera() {
  return camera_;
}

std::shared_ptr<ThreeDimensionalParameters const> VisualMixer::camera() const {
  ProjectReadLock lock(projectMutex());
  return camera_;
}

double VisualMixer::distanceBetweenEyeAndLookAt(OrvTime time) const {
  ProjectReadLock lock(projectMutex());
  return camera_->distanceBetweenEyeAndLookAt(time);
}

// ---- Parameters and XML

int VisualMixer::numParameters() const {
  ProjectReadLock lock(projectMutex());
  // Three vectors of three components plus three single values: 3 * 3 + 3 = 12. Keep it equal to
  // what `parameterVector` lists.
  return 12;
}

std::unique_ptr<Parametric::ParameterVector> VisualMixer::parameterVector() const {
  // Made before anything is gathered, so that the read lock it holds covers the reads below.
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  for (std::shared_ptr<VectorParam const> const& vector :
       {eyePositionParam(), eyeLookAtPositionParam(), eyeUpVectorParam()}) {
    // Flattens each vector in component order, so the eye position takes indexes 0 to 2, the
    // look-at point 3 to 5 and the up vector 6 to 8.
    for (int i = 0; i < 3; ++i) {
      parameters->push_back(vector->at(i));
    }
  }
  parameters->push_back(fovParam());
  parameters->push_back(nearClipDistanceParam());
  parameters->push_back(farClipDistanceParam());
  return parameters;
}

int VisualMixer::numAttributes() const {
  return 2;
}

void VisualMixer::xmlBody(XMLOptions& options, int indentation) const {
  // One lock spans both calls, so the tracks and the transform are written from the same state.
  ProjectReadLock lock(projectMutex());
  Mixer::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
