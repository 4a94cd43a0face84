#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Mixer;

// Registers a new generic mixer under a name in the timeline, and takes it off again when
// undone. Made by `create(name)`.
//
// `execute` asks the handler for a new mixer under the name and keeps it; `unexecute` takes
// the kept mixer off (`OrvantaException` "unable to find mixer" when it is no longer among the
// named mixers); `reexecute` registers the kept mixer under the name again, with the tracks and
// media it held when it left.
//
// A name that is taken: the mixer registered under it is displaced, and comes back. `execute`
// first takes it off through the handler (it is let go of, and the timeline's observers hear
// it leave), keeps it, then registers the new mixer; `unexecute` takes the new mixer off and
// registers the displaced one under the name again; `reexecute` repeats both steps of
// `execute`. So the entry under the name holds the new mixer after `execute` and the displaced
// one after `unexecute`, and no mixer stands in the timeline twice. A displaced mixer that is
// also the timeline's visual or audio mixer, or that a smaller name holds as well, cannot be
// taken off by itself: the new mixer then simply replaces the entry, and undo leaves it empty.
// The new mixer is made before the displaced one leaves, and the timeline keeps the entry a
// mixer leaves for its return, so that neither taking the displaced mixer's place nor giving it
// back needs memory. When a step fails after the displaced mixer left, it is registered again
// before the failure passes, so a refused step changes nothing; when even that fails,
// `OrvantaFatalException` "Error occurred restoring command state after exception thrown during
// project execution" is thrown instead. A mixer registered again, the displaced one on undo and
// the made one on redo, passes the add-media guard (`OrvantaException` "attempting to add a media
// whose source doesn't belong to the project" for a file whose source has left the bin since), and
// a refusal there puts back the mixer that left for it; as the history runs its steps, that is a
// step run out of turn.
//
// The description is "NewMixerCmd". Written as `<NewMixerCmd id="1"  />`: neither the name
// nor a mixer is written. A copy has the same mixer name and shares the made and displaced
// mixers (not copies), without a command name.
class ORVANTA_EXPORT NewMixerCmd
    : public CommandBase<NewMixerCmd, Command, CommandCopying::kFresh> {
 public:
  static constexpr char kXmlName[] = "NewMixerCmd";

  explicit NewMixerCmd(std::string name);

  // The mixer this command made; empty before the first `execute`.
  std::shared_ptr<Mixer const> createdMixer() const;

  std::string description() const override;

  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::string name_;
  std::shared_ptr<Mixer> createdMixer_;
  // The mixer the name held before the latest `execute`, taken off while the made mixer
  // stands under the name.
  std::shared_ptr<Mixer> displacedMixer_;
};

}  // namespace Orvanta
