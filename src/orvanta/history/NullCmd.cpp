#include "orvanta/history/NullCmd.h"

namespace Orvanta {

NullCmd::NullCmd() = default;

void NullCmd::perform(CommandHandler& /*handler*/) {}

void NullCmd::reverse(CommandHandler& /*handler*/) {}

}  // namespace Orvanta
