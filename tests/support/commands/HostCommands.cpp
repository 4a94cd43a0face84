/*
 * Packs handler calls on mixers and tracks into scripted commands, each pairing a step with the
 * one that reverses it. Nothing happens when a function here is called; the handler calls run when
 * the command is executed or undone. The steps hold shared pointers, so a mixer or track stays
 * alive as long as its command, even while it is off the timeline. Each step answers true, so a
 * failure can only show as an exception from the handler.
 */
#include "support/commands/HostCommands.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta::testing {

std::shared_ptr<ScriptedCommand> puttingTrack(std::shared_ptr<Mixer const> mixer,
                                              std::shared_ptr<Track> track, int index) {
  return ScriptedCommand::create(
      [mixer, track, index](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        handler->addTrack(mixer, track, index);
        return true;
      },
      [mixer, track](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        handler->removeTrack(mixer, track);
        return true;
      });
}

std::shared_ptr<ScriptedCommand> registeringMixer(std::string name, std::shared_ptr<Mixer> mixer,
                                                  bool asItsKind) {
  return ScriptedCommand::create(
      [name = std::move(name), mixer, asItsKind](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        auto const visual = std::dynamic_pointer_cast<VisualMixer>(mixer);
        auto const audio = std::dynamic_pointer_cast<AudioMixer>(mixer);
        // The kind is found at run time. A mixer that is neither visual nor audio is registered by
        // name even when asItsKind is set; in the two branches by kind the name goes unused.
        if (asItsKind && visual != nullptr) {
          handler->newVisualMixer(visual);
        } else if (asItsKind && audio != nullptr) {
          handler->newAudioMixer(audio);
        } else {
          handler->newMixer(name, mixer);
        }
        return true;
      },
      [mixer](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        handler->removeMixer(mixer);
        return true;
      });
}

// The reverse of registering by name: undo goes through newMixer even for a visual or audio mixer.
// Only the undo step needs the name, so it is moved there.
std::shared_ptr<ScriptedCommand> takingOffMixer(std::string name, std::shared_ptr<Mixer> mixer) {
  return ScriptedCommand::create(
      [mixer](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        handler->removeMixer(mixer);
        return true;
      },
      [name = std::move(name), mixer](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
        handler->newMixer(name, mixer);
        return true;
      });
}

}  // namespace Orvanta::testing
