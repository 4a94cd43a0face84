#include "orvanta/commands/effects/AddEffectCmd.h"

#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

AddEffectCmd::AddEffectCmd(std::shared_ptr<Effectable const> effectable,
                           std::shared_ptr<Effect const> effect)
    : effectable_(std::move(effectable)), effectToAdd_(std::move(effect)) {}

void AddEffectCmd::perform(CommandHandler& handler) {
  if (removedEffect_.first == nullptr) {
    handler.addEffect(effectable_, effectToAdd_);
  } else {
    handler.insertEffect(effectable_, removedEffect_.first, removedEffect_.second);
  }
}

AddEffectCmd::AddEffectCmd(AddEffectCmd const& /*other*/) : AddEffectCmd() {}

void AddEffectCmd::reverse(CommandHandler& handler) {
  removedEffect_ = handler.withdrawEffect(effectable_, effectToAdd_);
}

void AddEffectCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("effectable", pointerText(effectable_.get()));
  options.attribute("effectToAdd", pointerText(effectToAdd_.get()));
  options.attribute("removedEffect", pointerText(removedEffect_.first.get()));
  options.attribute("removedEffectIndex", removedEffect_.second);
}

}  // namespace Orvanta
