#include "orvanta/commands/structure/NewMixerCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

namespace {

// The mixer that `name` holds, when the timeline's `removeMixer` would take that very entry
// off: none when the name is free, or when its mixer is also the visual or audio mixer or
// stands under a smaller name too (the removal would take that one away instead).
std::shared_ptr<Mixer> displaceable(Timeline& timeline, std::string const& name) {
  std::shared_ptr<Mixer> held = timeline.mixer(name);
  if (held == nullptr || held == timeline.visualMixer() || held == timeline.audioMixer()) {
    return nullptr;
  }
  for (std::string const& other : timeline.mixerNames()) {
    if (other < name && timeline.mixer(other) == held) {
      return nullptr;
    }
  }
  return held;
}

// Takes `displaced` off (when set), then runs `step`, which registers a mixer under `name`, and
// answers what it gives; when `step` fails, `displaced` is registered under `name` again before
// the failure passes.
template <typename Step>
std::shared_ptr<Mixer> replacing(CommandHandler& handler, std::string const& name,
                                 std::shared_ptr<Mixer> const& displaced,
                                 Step const& step) ORVANTA_UNDER_WRITE_LOCK {
  if (displaced == nullptr) {
    return step();
  }
  handler.removeMixer(displaced);
  try {
    return step();
  } catch (...) {
    detail::reverseOrFail([&]() ORVANTA_UNDER_WRITE_LOCK { handler.newMixer(name, displaced); });
    throw;
  }
}

}  // namespace

NewMixerCmd::NewMixerCmd(std::string name) : name_(std::move(name)) {}

std::shared_ptr<Mixer const> NewMixerCmd::createdMixer() const {
  return createdMixer_;
}

std::string NewMixerCmd::description() const {
  return kXmlName;
}

bool NewMixerCmd::execute(CommandHandler* handler) {
  std::shared_ptr<Timeline> const timeline = handler->timeline();
  std::shared_ptr<Mixer> displaced = displaceable(*timeline, name_);
  if (displaced == nullptr) {
    createdMixer_ = handler->newMixer(name_);
  } else {
    // Made before the displaced mixer leaves, so that taking its place needs no memory.
    std::shared_ptr<Mixer> const made = GenericMixer::create(timeline->projectMutex());
    createdMixer_ =
        replacing(*handler, name_, displaced, [handler, &made, this]() ORVANTA_UNDER_WRITE_LOCK {
          handler->newMixer(name_, made);
          return made;
        });
  }
  displacedMixer_ = std::move(displaced);
  return true;
}

bool NewMixerCmd::unexecute(CommandHandler* handler) {
  handler->removeMixer(createdMixer_);
  if (displacedMixer_ != nullptr) {
    try {
      handler->newMixer(name_, displacedMixer_);
    } catch (...) {
      detail::reverseOrFail(
          [&]() ORVANTA_UNDER_WRITE_LOCK { handler->newMixer(name_, createdMixer_); });
      throw;
    }
  }
  return true;
}

bool NewMixerCmd::reexecute(CommandHandler* handler) {
  replacing(*handler, name_, displacedMixer_, [handler, this]() ORVANTA_UNDER_WRITE_LOCK {
    handler->newMixer(name_, createdMixer_);
    return createdMixer_;
  });
  return true;
}

}  // namespace Orvanta
