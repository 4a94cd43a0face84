/*
 * Keeps a still down to a single transition effect without any picture of its own. The three ways
 * of putting an effect in meet at one rule: the effect list must be empty before anything enters
 * it. Adding and inserting refuse when it is not, while setting empties the list first and then
 * goes through adding. Timing, editing and locking are left to the image base.
 */
#include "orvanta/media/kinds/ImageTransition.h"

#include <ostream>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

ImageTransition::ImageTransition(OrvTime duration,
                                 std::weak_ptr<ThreadSafe const> const& projectMutex)
    : ImageMedia(0, duration, 0, 0, projectMutex) {}

// `Media` is a virtual base, so this most derived class has to copy it itself.
ImageTransition::ImageTransition(ImageTransition const& other)
    : Media(other), ImageMedia(other), TransitionKind(other) {}

ImageTransition::~ImageTransition() = default;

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
  if (numEffects() != 0 || index != 0) {
    throw OrvantaException("insert error: Image Transitions can only have one transition effect");
  }
  ImageMedia::insertEffect(std::move(effect), index);
}

void ImageTransition::setEffect(std::shared_ptr<Effect> effect) {
  // Checked before the removal below, so a refused null leaves the held effect in place.
  if (effect == nullptr) {
    throw ValueException<std::shared_ptr<Effect const>>("trying to add a null effect", nullptr);
  }
  // The held effect has to go first, since `addEffect` throws while the list holds one.
  if (numEffects() != 0) {
    removeEffect(0);
  }
  addEffect(std::move(effect));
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

std::unique_ptr<Parametric::ParameterVector> ImageTransition::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void ImageTransition::xmlName(XMLOptions& options) const {
  options.writeName("ImageTransition");
}

void ImageTransition::xmlAttributes(XMLOptions& options) const {
  // Read once, so that both attributes come from the same range.
  Range<OrvTime> const range = trackRange();
  options.attribute("start", range.start);
  options.attribute("duration", range.duration);
}

}  // namespace Orvanta
