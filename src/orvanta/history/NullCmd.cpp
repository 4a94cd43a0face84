#include "orvanta/history/NullCmd.h"

#include <ostream>

namespace Orvanta {

NullCmd::NullCmd() = default;

std::shared_ptr<NullCmd> NullCmd::create() {
  return std::make_shared<NullCmd>();
}

NullCmd::~NullCmd() = default;

std::string NullCmd::description() const {
  return {};
}

bool NullCmd::execute(CommandHandler*) {
  return true;
}

bool NullCmd::unexecute(CommandHandler*) {
  return true;
}

bool NullCmd::reexecute(CommandHandler*) {
  return true;
}

NullCmd* NullCmd::clone() const {
  return new NullCmd();
}

void NullCmd::xmlName(XMLOptions& options) const {
  options.write("NullCmd");
}

void NullCmd::xmlAttributes(XMLOptions&) const {}

void NullCmd::xmlBody(XMLOptions&, int) const {}

}  // namespace Orvanta
