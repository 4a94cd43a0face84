#pragma once

#include "orvanta/commands/AtomicEditCmd.h"
#include "orvanta/effects/Edge.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Moves one edge of a media by an offset through the handler's trim of that edge, after
// keeping a snapshot of the media's timing; undone by restoring that snapshot:
// `TrimStartCmd` (the left edge) and `TrimEndCmd` (the right edge) say how.
template <Edge edge>
class ORVANTA_EXPORT TrimCmd : public CommandBase<TrimCmd<edge>, AtomicEditCmd> {
 public:
  static constexpr char const* kXmlName = edge == Edge::kLeft ? "TrimStartCmd" : "TrimEndCmd";

  using CommandBase<TrimCmd<edge>, AtomicEditCmd>::CommandBase;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
