#include "orvanta/timeline/GenericMixer.h"

#include <utility>

#include "orvanta/media/components/GroupMixer.h"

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

GenericMixer* GenericMixer::clone() const {
  return lockedCopy();
}

}  // namespace Orvanta
