/*
 * Forwards the exchange of two effect list entries to the handler, in either direction, keeping
 * nothing between runs beyond the constructor's arguments.
 */
#include "orvanta/commands/effects/SwapEffectOrderCmd.h"

#include <utility>

#include "orvanta/effects/model/Effectable.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

SwapEffectOrderCmd::SwapEffectOrderCmd(std::shared_ptr<Effectable const> effectable, int index1,
                                       int index2)
    : effectable_(std::move(effectable)), index1_(index1), index2_(index2) {}

void SwapEffectOrderCmd::perform(CommandHandler& handler) {
  handler.swapEffectOrder(effectable_, index1_, index2_);
}

void SwapEffectOrderCmd::reverse(CommandHandler& handler) {
  // Exchanging is symmetric, so the turned order reaches the same entries: after a run with 0 and
  // 2, undo passes 2 and 0.
  handler.swapEffectOrder(effectable_, index2_, index1_);
}

void SwapEffectOrderCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("effectable", pointerText(effectable_.get()));
  options.attribute("index1", index1_);
  options.attribute("index2", index2_);
}

}  // namespace Orvanta
