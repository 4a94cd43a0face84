#pragma once

#include <memory>
#include <string>

#include "support/commands/ScriptedCommand.h"

namespace Orvanta {
class Mixer;
class Track;
}  // namespace Orvanta

namespace Orvanta::testing {

// Steps a host's own command takes through the handler, each with its undo.

// Puts `track` into `mixer` at `index`, and takes it out again on undo.
std::shared_ptr<ScriptedCommand> puttingTrack(std::shared_ptr<Mixer const> mixer,
                                              std::shared_ptr<Track> track, int index = -1);
// Registers `mixer` under `name`, or, `asItsKind`, makes a visual or audio mixer the timeline's
// visual or audio mixer; takes the mixer off again on undo.
std::shared_ptr<ScriptedCommand> registeringMixer(std::string name, std::shared_ptr<Mixer> mixer,
                                                  bool asItsKind = false);
// Takes `mixer` off the timeline, and registers it under `name` again on undo.
std::shared_ptr<ScriptedCommand> takingOffMixer(std::string name, std::shared_ptr<Mixer> mixer);

}  // namespace Orvanta::testing
