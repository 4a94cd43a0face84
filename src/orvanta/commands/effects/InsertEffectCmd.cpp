/*
 * Inserts through one of two routes: `perform` first offers the work to `reinsert`, which covers a
 * redo, and falls back to the requested index only when that reports false. `reverse` leaves the
 * whole removal to `withdraw`.
 */
#include "orvanta/commands/effects/InsertEffectCmd.h"

#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/Effectable.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

InsertEffectCmd::InsertEffectCmd(std::shared_ptr<Effectable const> effectable,
                                 std::shared_ptr<Effect const> effect, int atIndex)
    : EffectListCmd(std::move(effectable), std::move(effect)), atIndex_(atIndex) {}

void InsertEffectCmd::perform(CommandHandler& handler) {
  if (!reinsert(handler)) {
    handler.insertEffect(effectable(), effect(), atIndex_);
  }
}

void InsertEffectCmd::reverse(CommandHandler& handler) {
  withdraw(handler);
}

void InsertEffectCmd::xmlPlacementAttributes(XMLOptions& options) const {
  options.attribute("atIndex", atIndex_);
}

}  // namespace Orvanta
