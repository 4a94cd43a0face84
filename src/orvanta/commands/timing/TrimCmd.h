#pragma once

#include "orvanta/commands/AtomicEditCmd.h"
#include "orvanta/commands/timing/TrimSide.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

// Moves the start or the end of a media by an offset through the handler's trim of that end,
// after keeping a snapshot of the media's timing; undone by restoring that snapshot:
// `TrimStartCmd` and `TrimEndCmd` say how.
template <TrimSide side>
class ORVANTA_EXPORT TrimCmd
    : public CommandBase<TrimCmd<side>, AtomicEditCmd, CommandCopying::kFresh> {
 public:
  static constexpr char const* kXmlName = side == TrimSide::kStart ? "TrimStartCmd" : "TrimEndCmd";

  using CommandBase<TrimCmd<side>, AtomicEditCmd, CommandCopying::kFresh>::CommandBase;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
