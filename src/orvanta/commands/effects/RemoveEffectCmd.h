#pragma once

#include "orvanta/commands/effects/detail/EffectListCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Takes an effect out of the effect list of a media, track or mixer, and puts that very effect
// back at the index it had when undone. Made by `create(effectable, effect)`.
//
// `execute` removes the effect by identity through the handler's `removeEffect` and keeps what
// the removal returned (the effect and its index) and where the store that held it had it
// (`effectSlot`: the index in the list, or in a unified media's half); a removal that is
// refused leaves what was kept as it was. Undo puts the kept effect back there
// (`restoreEffect`), so that the list, and a unified media's halves and "effectIndex" entries,
// are as they were; when that place no longer fits (the list shrank meanwhile), the
// `IndexException` of the insertion is dropped, the effect stays out and the undo still
// succeeds. Redo repeats `execute`.
//
// The handler's and the list's refusals pass, before any change: an empty effectable
// (`OrvantaException` "attempting to use a null effectable"), an empty effect or one the list
// does not hold (`ValueException` "trying to remove a null effect" / "effect to remove isn't
// found", carrying it).
//
// Written as `<RemoveEffectCmd id="1" effectable="…" effectToRemove="…" removedEffect="…"
// removedEffectIndex="2" />`, the removed effect as zeros before the first `execute`.
class ORVANTA_EXPORT RemoveEffectCmd : public detail::EffectListCmd<RemoveEffectCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveEffectCmd";
  static constexpr char kEffectAttribute[] = "effectToRemove";

  using EffectListCmd::EffectListCmd;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // The index in the store that held the effect which the latest `execute` took out.
  int slot_ = 0;
};

}  // namespace Orvanta
