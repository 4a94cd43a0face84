#include "orvanta/commands/effects/RemoveEffectCmd.h"

#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

RemoveEffectCmd::RemoveEffectCmd(std::shared_ptr<Effectable const> effectable,
                                 std::shared_ptr<Effect const> effect)
    : effectable_(std::move(effectable)), effectToRemove_(std::move(effect)) {}

void RemoveEffectCmd::perform(CommandHandler& handler) {
  int const slot = handler.effectSlot(effectable_, effectToRemove_);
  removedEffect_ = handler.removeEffect(effectable_, effectToRemove_);
  slot_ = slot;
}

RemoveEffectCmd::RemoveEffectCmd(RemoveEffectCmd const& /*other*/) : RemoveEffectCmd() {}

void RemoveEffectCmd::reverse(CommandHandler& handler) {
  try {
    handler.restoreEffect(effectable_, removedEffect_.first, slot_);
  } catch (IndexException const&) {
    // The list shrank since the removal: the effect stays out, as the undo of a removal whose
    // place is gone.
  }
}

void RemoveEffectCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("effectable", pointerText(effectable_.get()));
  options.attribute("effectToRemove", pointerText(effectToRemove_.get()));
  options.attribute("removedEffect", pointerText(removedEffect_.first.get()));
  options.attribute("removedEffectIndex", removedEffect_.second);
}

}  // namespace Orvanta
