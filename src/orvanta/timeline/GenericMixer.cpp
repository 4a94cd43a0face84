#include "orvanta/timeline/GenericMixer.h"

#include <ostream>
#include <utility>

#include "orvanta/media/components/GroupMixer.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

std::shared_ptr<GenericMixer> GenericMixer::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return std::make_shared<GenericMixer>(std::move(projectMutex));
}

// A group's own mixer is a generic mixer: the media layer declares its maker and this layer
// defines it, so that a group needs nothing of the timeline layer.
std::shared_ptr<GroupMixer> GroupMixer::create(std::weak_ptr<ThreadSafe const> projectMutex) {
  return GenericMixer::create(std::move(projectMutex));
}

GenericMixer::GenericMixer(std::weak_ptr<ThreadSafe const> projectMutex)
    : MixerKind(std::move(projectMutex)) {}

GenericMixer::GenericMixer(GenericMixer const& other) = default;

GenericMixer::~GenericMixer() = default;

GenericMixer* GenericMixer::clone() const {
  return lockedCopy();
}

std::unique_ptr<Parametric::ParameterVector> GenericMixer::parameterVector() const {
  return std::make_unique<ParameterVector>(projectMutex());
}

void GenericMixer::xmlName(XMLOptions& options) const {
  options.writeName("GenericMixer");
}

}  // namespace Orvanta
