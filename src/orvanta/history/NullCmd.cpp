#include "orvanta/history/NullCmd.h"

namespace Orvanta {

NullCmd::NullCmd() = default;

NullCmd* NullCmd::clone() const {
  return new NullCmd();
}

void NullCmd::perform(CommandHandler& /*handler*/) {}

void NullCmd::reverse(CommandHandler& /*handler*/) {}

}  // namespace Orvanta
