/*
 * Tries `reinsert` first and appends only when it reports false, so a redo does not add the effect
 * twice.
 */
#include "orvanta/commands/effects/AddEffectCmd.h"

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"

namespace Orvanta {

void AddEffectCmd::perform(CommandHandler& handler) {
  if (!reinsert(handler)) {
    handler.addEffect(effectable(), effect());
  }
}

void AddEffectCmd::reverse(CommandHandler& handler) {
  withdraw(handler);
}

}  // namespace Orvanta
