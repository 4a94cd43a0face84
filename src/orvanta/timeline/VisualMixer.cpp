#include "orvanta/timeline/VisualMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/ThreeDimensionalParameters.h"

namespace Orvanta {

namespace {

std::shared_ptr<AbstractVisualTrack> visualTrackAt(VisualMixer& owner, long long position) {
  return owner.trackAtIndex(static_cast<unsigned int>(position));
}

}  // namespace

std::shared_ptr<VisualMixer> VisualMixer::create(float width, float height,
                                                 std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<VisualMixer>(width, height, std::move(projectMutex));
}

VisualMixer::VisualMixer(float width, float height, std::weak_ptr<ThreadSafe const> projectMutex)
    : VisualMixer(std::make_shared<Attribute<float>>(width, projectMutex),
                  std::make_shared<Attribute<float>>(height, projectMutex),
                  std::make_shared<ThreeDimensionalParameters>(projectMutex), projectMutex) {}

VisualMixer::VisualMixer(std::shared_ptr<Attribute<float>> width,
                         std::shared_ptr<Attribute<float>> height,
                         std::shared_ptr<ThreeDimensionalParameters> camera,
                         std::weak_ptr<ThreadSafe const> projectMutex)
    : Mixer(projectMutex),
      TransformerImpl(projectMutex, nullptr),
      width_(std::move(width)),
      height_(std::move(height)),
      camera_(std::move(camera)) {}

VisualMixer::VisualMixer(VisualMixer const& other)
    : Mixer(other),
      TransformerImpl(other),
      CameraForwarding(other),
      width_(other.width_->clone()),
      height_(other.height_->clone()),
      camera_(std::make_shared<ThreeDimensionalParameters>(*other.camera_)) {}

VisualMixer::~VisualMixer() = default;

VisualMixer* VisualMixer::clone() const {
  ProjectReadLock lock(projectMutex());
  return new VisualMixer(*this);
}

void VisualMixer::addTrack(std::shared_ptr<Track> track, int index) {
  if (std::dynamic_pointer_cast<AbstractVisualTrack>(track) == nullptr) {
    throw TypeException("VisualTrack");
  }
  addTrackSansTypeCheck(std::move(track), index);
}

std::shared_ptr<AbstractVisualTrack> VisualMixer::trackAtIndex(unsigned int index) {
  return std::static_pointer_cast<AbstractVisualTrack>(storedTrack(index));
}

std::shared_ptr<AbstractVisualTrack const> VisualMixer::trackAtIndex(unsigned int index) const {
  ProjectReadLock lock(projectMutex());
  return std::static_pointer_cast<AbstractVisualTrack const>(storedTrack(index));
}

VisualMixer::VisualTrackIterator VisualMixer::trackBegin() {
  return VisualTrackIterator(*this, 0, visualTrackAt);
}

VisualMixer::VisualTrackIterator VisualMixer::trackEnd() {
  return VisualTrackIterator(*this, Mixer::trackEnd().position(), visualTrackAt);
}

VisualMixer::ConstVisualTrackIterator VisualMixer::trackBegin() const {
  return ConstVisualTrackIterator(*this, 0, projectMutex(), constTrackAt);
}

VisualMixer::ConstVisualTrackIterator VisualMixer::trackEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstVisualTrackIterator(*this, numTracks(), projectMutex(), constTrackAt);
}

std::shared_ptr<AbstractVisualTrack const> VisualMixer::constTrackAt(VisualMixer const& owner,
                                                                     long long position) {
  return std::static_pointer_cast<AbstractVisualTrack const>(
      owner.storedTrack(static_cast<unsigned int>(position)));
}

// ---- Frame and camera

std::shared_ptr<Attribute<float>> VisualMixer::attributeWidth() {
  return width_;
}

std::shared_ptr<Attribute<float> const> VisualMixer::attributeWidth() const {
  ProjectReadLock lock(projectMutex());
  return width_;
}

std::shared_ptr<Attribute<float>> VisualMixer::attributeHeight() {
  return height_;
}

std::shared_ptr<Attribute<float> const> VisualMixer::attributeHeight() const {
  ProjectReadLock lock(projectMutex());
  return height_;
}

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

// ---- Portions

std::shared_ptr<VisualMixer> VisualMixer::copyPortion(Range<OrvTime> const& range,
                                                      TrackSet const& tracks,
                                                      CopyMap* copies) const {
  return std::static_pointer_cast<VisualMixer>(copyMixerPortion(range, tracks, copies));
}

std::shared_ptr<VisualMixer> VisualMixer::copyPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  return std::static_pointer_cast<VisualMixer>(copyMixerPortion(medias, copies));
}

// ---- Parameters and XML

int VisualMixer::numParameters() const {
  ProjectReadLock lock(projectMutex());
  return 12;
}

std::unique_ptr<Parametric::ParameterVector> VisualMixer::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  for (std::shared_ptr<VectorParam const> const& vector :
       {eyePositionParam(), eyeLookAtPositionParam(), eyeUpVectorParam()}) {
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

void VisualMixer::xmlName(XMLOptions& options) const {
  options.writeName("VisualMixer");
}

void VisualMixer::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  Mixer::xmlBody(options, indentation);
  genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
