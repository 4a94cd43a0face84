/*
 * Swaps an effect's parameter range for a new one and keeps the old one for undo. `perform` must
 * run before `reverse`, because until then `previousRange_` is only the empty placeholder set by
 * the constructors.
 */
#include "orvanta/commands/effects/ChangeEffectParameterRangeCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

namespace {

Range<RationalTime> emptyRange() {
  return Range<RationalTime>(RationalTime(0), RationalTime(0));
}

}  // namespace

ChangeEffectParameterRangeCmd::ChangeEffectParameterRangeCmd(std::shared_ptr<Effect const> effect,
                                                             Range<RationalTime> range)
    : effectToChange_(std::move(effect)), parameterRange_(range), previousRange_(emptyRange()) {}

ChangeEffectParameterRangeCmd::ChangeEffectParameterRangeCmd()
    : parameterRange_(emptyRange()), previousRange_(emptyRange()) {}

void ChangeEffectParameterRangeCmd::perform(CommandHandler& handler) {
  detail::requireEffect(effectToChange_.get());
  // Read before the change, since afterwards the effect would report the new range. If (0, 5) is
  // replaced by (2, 3), undo sets (0, 5) again.
  Range<RationalTime> const previous = effectToChange_->parameterRange();
  handler.changeEffectParameterRange(effectToChange_, parameterRange_);
  // Stored only once the handler has succeeded, so a change that throws leaves the previously kept
  // range in place.
  previousRange_ = previous;
}

void ChangeEffectParameterRangeCmd::reverse(CommandHandler& handler) {
  detail::requireEffect(effectToChange_.get());
  handler.changeEffectParameterRange(effectToChange_, previousRange_);
}

void ChangeEffectParameterRangeCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("effectToChange", pointerText(effectToChange_.get()));
  options.attribute("parameterRange", parameterRange_);
}

}  // namespace Orvanta
