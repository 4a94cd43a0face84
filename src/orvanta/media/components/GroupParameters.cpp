/*
 * Builds, copies and hands out a group's transform, crops, levels, captions and base size. The
 * animatable parameters refer to the group by raw pointer as their scalable, so that pointer is
 * set when a group is built or copied and cleared when it is destroyed. Captions are made on
 * demand, while the rest exist from construction. Size, sample rate, bit depth, split channels and
 * screen metadata have no value for a group, so those accessors answer zero or null.
 */
#include "orvanta/media/components/GroupParameters.h"

#include <string>
#include <utility>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/core/CaptionsParameterGenerator.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

namespace {

// A crop of `dimensions` values, each keyed to 0 at time 0.
std::shared_ptr<VectorParam> newGroupCrop(std::weak_ptr<ThreadSafe const> const& projectMutex,
                                          int dimensions, std::string const& name,
                                          Scalable const* scalable) {
  auto crop = std::make_shared<VectorParam>(projectMutex, dimensions, name, scalable);
  for (int i = 0; i < dimensions; ++i) {
    // Components count from 0: with `dimensions` 4, `at(0)` to `at(3)` each get a key.
    crop->at(i)->setKeyFrame(RationalTime(0), 0.0, RationalTime(0));
  }
  return crop;
}

// A level keyed to 1 at time 0, used for both opacity and volume, so neither starts without a key
// frame.
std::shared_ptr<InterpolatingParam<double>> newGroupLevel(
    std::weak_ptr<ThreadSafe const> const& projectMutex, std::string const& name,
    Scalable const* scalable) {
  auto level = std::make_shared<InterpolatingParam<double>>(projectMutex, name, scalable);
  level->setKeyFrame(RationalTime(0), 1.0, RationalTime(0));
  return level;
}

// A clone of `object` owned by a shared pointer that is also its reference to itself.
template <typename T>
std::shared_ptr<T> ownedGroupPart(T const& object) {
  // Building the shared pointer straight from the raw clone also fills in the weak self-reference
  // of a type derived from `enable_shared_from_this`.
  return std::shared_ptr<T>(object.clone());
}

}  // namespace

// The starting values are neutral: crops 0, opacity, volume and gain 1. The base sizes start at 0.
GroupParameters::GroupParameters(std::weak_ptr<ThreadSafe const> const& projectMutex)
    : transformer_(projectMutex, this),
      sourceCrop_(newGroupCrop(projectMutex, kCropDimensions, "sourceCrop", this)),
      geometryCrop_(newGroupCrop(projectMutex, kCropDimensions, "geometryCrop", this)),
      opacity_(newGroupLevel(projectMutex, "opacity", this)),
      volume_(newGroupLevel(projectMutex, "volume", this)),
      gain_(std::make_shared<Attribute<double>>(1.0, projectMutex)),
      baseWidth_(std::make_shared<Attribute<float>>(0.0F, projectMutex)),
      baseHeight_(std::make_shared<Attribute<float>>(0.0F, projectMutex)) {}

// Each parameter and attribute is cloned rather than shared, so that editing the copy leaves the
// original group alone.
GroupParameters::GroupParameters(GroupParameters const& other)
    : Media(other),
      AudioMedia(other),
      VisualMedia(other),
      TransformerForwarding(other),
      transformer_(other.transformer_),
      sourceCrop_(ownedGroupPart(*other.sourceCrop_)),
      geometryCrop_(ownedGroupPart(*other.geometryCrop_)),
      opacity_(ownedGroupPart(*other.opacity_)),
      volume_(ownedGroupPart(*other.volume_)),
      gain_(ownedGroupPart(*other.gain_)),
      captions_(other.captions_, this),
      baseWidth_(ownedGroupPart(*other.baseWidth_)),
      baseHeight_(ownedGroupPart(*other.baseHeight_)) {
  // The clones come from parameters that belong to `other`. Setting the scalable here ties them to
  // this group, whatever `clone()` carried over; otherwise they could be timed by the original, or
  // outlive it with a stale pointer.
  setScalableOfParameters(this);
}

// Runs in the destructor's body, before any member is destroyed, so every parameter reached here
// still exists.
GroupParameters::~GroupParameters() {
  // Raw members only: a destructor never locks. Parameters held elsewhere must not consult a
  // group that is gone.
  setScalableOfParameters(nullptr);
}

// Called with the group itself after a copy and with null at its end. Gain and the base sizes are
// absent because they are made without a scalable.
void GroupParameters::setScalableOfParameters(Scalable const* scalable) {
  transformer_.setScalable(scalable);
  sourceCrop_->setScalable(scalable);
  geometryCrop_->setScalable(scalable);
  opacity_->setScalable(scalable);
  volume_->setScalable(scalable);
  // Captions need attention only at the end of the group: a copy already passed itself to
  // `captions_` in its constructor list.
  if (scalable == nullptr) {
    captions_.release();
  }
}

Transformer const& GroupParameters::forwardedTransformer() const {
  return transformer_;
}

// The lock covers copying the pointer out; it is gone by the time the caller reads the attribute.
std::shared_ptr<Attribute<float> const> GroupParameters::baseWidthAttr() const {
  ProjectReadLock lock(projectMutex());
  return baseWidth_;
}

std::shared_ptr<Attribute<float> const> GroupParameters::baseHeightAttr() const {
  ProjectReadLock lock(projectMutex());
  return baseHeight_;
}

// ---- Sound

std::shared_ptr<LeftParameter<CaptionData> const> GroupParameters::captions() const {
  ProjectReadLock lock(projectMutex());
  // Even this const overload can bring the captions into being, on first use.
  return captions_.madeOnce(this, projectMutex());
}

std::shared_ptr<LeftParameter<CaptionData>> GroupParameters::captions() {
  // Unlike the const overload, this takes no project lock of its own.
  return captions_.madeOnce(this, projectMutex());
}

// Null until the captions have been made; unlike `captions()`, this does not make them.
std::shared_ptr<LeftParameter<CaptionData>> GroupParameters::madeCaptions() const {
  return captions_.current();
}

// Asking leaves the group as it is, so callers can test for captions without gaining an empty
// parameter.
bool GroupParameters::hasCaptions() const {
  return captions_.current() != nullptr;
}

void GroupParameters::setCaptionsParameterGenerator(
    std::shared_ptr<CaptionsParameterGenerator> generator) const {
  captions_.setGenerator(std::move(generator));
}

std::shared_ptr<Attribute<unsigned int> const> GroupParameters::attributeSampleRate() const {
  return nullptr;
}

std::shared_ptr<Attribute<unsigned int> const> GroupParameters::attributeBitDepth() const {
  return nullptr;
}

// Null rather than an empty vector, so callers must test the pointer before going through the
// channels.
std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> GroupParameters::splitChannels() {
  return nullptr;
}

// Both overloads answer the same parameter, so a key frame set through the mutable one shows in a
// pointer already held from the const one.
std::shared_ptr<InterpolatingParam<double> const> GroupParameters::volume() const {
  return volume_;
}

std::shared_ptr<InterpolatingParam<double>> GroupParameters::volume() {
  return volume_;
}

std::shared_ptr<Attribute<double> const> GroupParameters::gain() const {
  return gain_;
}

std::shared_ptr<Attribute<double>> GroupParameters::gain() {
  return gain_;
}

// ---- Picture

TransformMatrix GroupParameters::transformAtTime(SafeRational time) const {
  ProjectReadLock lock(projectMutex());
  // The lock spans the whole calculation, so that writers taking the project's lock cannot change
  // the transform's parameters halfway through.
  return transformer_.calcTransformAtTime(this, time);
}

std::shared_ptr<VectorParam const> GroupParameters::sourceCropParam() const {
  return sourceCrop_;
}

std::shared_ptr<VectorParam> GroupParameters::sourceCropParam() {
  return sourceCrop_;
}

std::shared_ptr<VectorParam const> GroupParameters::geometryCropParam() const {
  return geometryCrop_;
}

std::shared_ptr<VectorParam> GroupParameters::geometryCropParam() {
  return geometryCrop_;
}

std::shared_ptr<InterpolatingParam<double> const> GroupParameters::opacity() const {
  return opacity_;
}

std::shared_ptr<InterpolatingParam<double>> GroupParameters::opacity() {
  return opacity_;
}

// The answer is 0 at every time and does not follow `baseWidthAttr`, which is a separate stored
// value.
float GroupParameters::width(SafeRational /*time*/) const {
  return 0.0F;
}

float GroupParameters::height(SafeRational /*time*/) const {
  return 0.0F;
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute> GroupParameters::screenMetaData() {
  return nullptr;
}

std::shared_ptr<VisualMedia::ScreenMetaDataAttribute const> GroupParameters::screenMetaData()
    const {
  return nullptr;
}

}  // namespace Orvanta
