#include "orvanta/commands/effects/RemoveEffectCmd.h"

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/foundation/IndexException.h"

namespace Orvanta {

void RemoveEffectCmd::perform(CommandHandler& handler) {
  int const slot = handler.effectSlot(effectable(), effect());
  setRemovedEffect(handler.removeEffect(effectable(), effect()));
  slot_ = slot;
}

void RemoveEffectCmd::reverse(CommandHandler& handler) {
  try {
    handler.restoreEffect(effectable(), removedEffect().first, slot_);
  } catch (IndexException const&) {
    // The list shrank since the removal: the effect stays out, as the undo of a removal whose
    // place is gone.
  }
}

}  // namespace Orvanta
