#include "orvanta/commands/effects/InsertEffectCmd.h"

#include <utility>

#include "orvanta/effects/Effect.h"
#include "orvanta/effects/Effectable.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

InsertEffectCmd::InsertEffectCmd(std::shared_ptr<Effectable const> effectable,
                                 std::shared_ptr<Effect const> effect, int atIndex)
    : effectable_(std::move(effectable)), effectToInsert_(std::move(effect)), atIndex_(atIndex) {}

void InsertEffectCmd::perform(CommandHandler& handler) {
  if (removedEffect_.first == nullptr) {
    handler.insertEffect(effectable_, effectToInsert_, atIndex_);
  } else {
    handler.insertEffect(effectable_, removedEffect_.first, removedEffect_.second);
  }
}

InsertEffectCmd::InsertEffectCmd(InsertEffectCmd const& /*other*/) : InsertEffectCmd() {}

void InsertEffectCmd::reverse(CommandHandler& handler) {
  removedEffect_ = handler.withdrawEffect(effectable_, effectToInsert_);
}

void InsertEffectCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("effectable", pointerText(effectable_.get()));
  options.attribute("effectToInsert", pointerText(effectToInsert_.get()));
  options.attribute("atIndex", atIndex_);
  options.attribute("removedEffect", pointerText(removedEffect_.first.get()));
  options.attribute("removedEffectIndex", removedEffect_.second);
}

}  // namespace Orvanta
