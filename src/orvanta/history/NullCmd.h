#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/SimpleCommand.h"

namespace Orvanta {

// A command that changes nothing and can always be undone and redone: each step does nothing
// and answers true. Empty description; written as `<NullCmd id="1"  />`.
class ORVANTA_EXPORT NullCmd : public CommandBase<NullCmd, SimpleCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "NullCmd";

  NullCmd();

 protected:
  // Nothing.
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
