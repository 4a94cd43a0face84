/*
 * Implements an image media that acts as a transition: it reports zero width and height, lists no
 * parameters, is an instance of no source and holds at most one effect. The add, insert and set
 * methods keep that limit by testing the effect count before they hand on to ImageMedia. As a
 * transition it answers with its own track range, its single effect and itself.
 */
#include "orvanta/media/ImageTransition.h"

#include <ostream>

#include "orvanta/effects/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

std::shared_ptr<ImageTransition> ImageTransition::create(
    OrvTime duration, std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::shared_ptr<ImageTransition>(new ImageTransition(duration, projectMutex));
}

// A null effect is accepted and gives a transition without one. The shared pointer already owns
// the object when the effect is added, so a throw from there frees it.
std::shared_ptr<ImageTransition> ImageTransition::create(
    OrvTime duration, std::shared_ptr<Effect> effect,
    std::weak_ptr<ThreadSafe const> projectMutex) {
  std::shared_ptr<ImageTransition> transition = create(duration, std::move(projectMutex));
  if (effect != nullptr) {
    transition->addEffect(std::move(effect));
  }
  return transition;
}

ImageTransition::ImageTransition(OrvTime duration,
                                 std::weak_ptr<ThreadSafe const> const& projectMutex)
    : ImageMedia(0, duration, 0, 0, projectMutex) {}

// Media is named although ImageMedia is copied too: a base left out of a copy constructor's
// initialiser list is default-constructed and would lose the state of `other`.
ImageTransition::ImageTransition(ImageTransition const& other)
    : Media(other), ImageMedia(other), Transition(other) {}

ImageTransition::~ImageTransition() = default;

// The caller owns the raw pointer and must put it in a shared pointer before
// transitionMediaRepresentation is called, which relies on shared_from_this.
ImageTransition* ImageTransition::clone() const {
  return new ImageTransition(*this);
}

int ImageTransition::addEffect(std::shared_ptr<Effect> effect) {
  if (numEffects() != 0) {
    throw OrvantaException("add error: Image Transitions can only have one transition effect");
  }
  return ImageMedia::addEffect(std::move(effect));
}

void ImageTransition::insertEffect(std::shared_ptr<Effect> effect, int index) {
  // An index other than 0 is refused even when the transition is empty, since the one effect can
  // stand nowhere else.
  if (numEffects() != 0 || index != 0) {
    throw OrvantaException("insert error: Image Transitions can only have one transition effect");
  }
  ImageMedia::insertEffect(std::move(effect), index);
}

void ImageTransition::setEffect(std::shared_ptr<Effect> effect) {
  // Tested before the removal below, so a null argument throws with the present effect still in
  // place.
  if (effect == nullptr) {
    throw ValueException<std::shared_ptr<Effect const>>("trying to add a null effect", nullptr);
  }
  // The old effect has to go first, because addEffect throws while one is present.
  if (numEffects() != 0) {
    removeEffect(0);
  }
  addEffect(std::move(effect));
}

Range<OrvTime> ImageTransition::transitionRange() const {
  return trackRange();
}

std::shared_ptr<Effect const> ImageTransition::transitionEffect() const {
  // One read lock spans the count and the fetch, so a writer holding the write lock cannot remove
  // the effect between them.
  ProjectReadLock lock(projectMutex());
  return numEffects() >= 1 ? effectAtIndex(0) : nullptr;
}

std::shared_ptr<Media const> ImageTransition::transitionMediaRepresentation() const {
  return shared_from_this();
}

float ImageTransition::width(SafeRational /*time*/) const {
  return 0.0F;
}

float ImageTransition::height(SafeRational /*time*/) const {
  return 0.0F;
}

Range<double> ImageTransition::visualMediaRange() const {
  return mediaRange();
}

bool ImageTransition::isInstanceOf(std::shared_ptr<Source const> const& /*source*/) const {
  return false;
}

std::unique_ptr<Parametric::ParameterVector> ImageTransition::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void ImageTransition::xmlName(XMLOptions& options) const {
  options.writeName("ImageTransition");
}

void ImageTransition::xmlAttributes(XMLOptions& options) const {
  Range<OrvTime> const range = trackRange();
  options.attribute("start", range.start);
  options.attribute("duration", range.duration);
}

}  // namespace Orvanta
