/*
 * Makes a transition clip that has a length and effects but no sound of its own, so splitting its
 * channels throws and its parameter list is empty. Copies get fresh editors.
 */
#include "orvanta/media/kinds/AudioTransition.h"

#include <ostream>
#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

// The track range starts at 0; the zeros after it are the sample rate, the bit depth and both
// media limits.
AudioTransition::AudioTransition(OrvTime duration,
                                 std::weak_ptr<ThreadSafe const> const& projectMutex)
    : AudioMediaImpl(Range<OrvTime>(0, duration), 0, 0, 0.0, 0.0, projectMutex),
      StaticEditors(this, nullptr) {}

AudioTransition::AudioTransition(AudioTransition const& other)
    : Media(other), AudioMediaImpl(other), TransitionKind(other), StaticEditors(this, nullptr) {}

AudioTransition::~AudioTransition() = default;

AudioTransition* AudioTransition::clone() const {
  return new AudioTransition(*this);
}

std::string AudioTransition::description() const {
  return std::string();
}

// ---- Audio

std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> AudioTransition::splitChannels() {
  throw OrvantaException("no audio channels to split");
}

// ---- Parameters

std::unique_ptr<Parametric::ParameterVector> AudioTransition::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

// ---- XML

void AudioTransition::xmlName(XMLOptions& options) const {
  options.writeName("AudioTransition");
}

// AudioMediaImpl's attributes are not written, so the scalar and media range stay out. The track
// range is fetched once, so start and duration come from the same reading.
void AudioTransition::xmlAttributes(XMLOptions& options) const {
  Range<OrvTime> const range = trackRange();
  options.attribute("start", range.start);
  options.attribute("duration", range.duration);
}

}  // namespace Orvanta
