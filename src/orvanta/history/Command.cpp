/*
 * Supplies the behaviour a command inherits unless it overrides it: redoing runs the edit again,
 * combining builds a pair, and the description, XML attributes and body stay empty.
 */
#include "orvanta/history/Command.h"

#include <cstdint>
#include <utility>

#include "orvanta/history/CommandPair.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

Command::Command() = default;

Command::Command(Command const& other) = default;

Command::~Command() = default;

std::string Command::description() const {
  return {};
}

bool Command::reexecute(CommandHandler* handler) {
  return execute(handler);
}

std::shared_ptr<Command> Command::combine(std::shared_ptr<Command> other) {
  // This command goes first because it was performed first. The pointer passed on shares ownership
  // with the existing owner instead of starting a second one.
  return groupCommands(shared_from_this(), std::move(other));
}

std::string Command::name() const {
  return name_;
}

void Command::setName(std::string name) {
  name_ = std::move(name);
}

std::shared_ptr<Command> Command::groupCommands(std::shared_ptr<Command> first,
                                                std::shared_ptr<Command> second) {
  return CommandPair::create(std::move(first), std::move(second));
}

void Command::writeXmlName(XMLOptions& options, std::string_view name) {
  options.writeName(name);
}

void Command::xmlAttributes(XMLOptions& /*options*/) const {}

void Command::xmlBody(XMLOptions& /*options*/, int /*indentation*/) const {}

std::string Command::pointerText(void const* object) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto address = reinterpret_cast<std::uintptr_t>(object);
  std::string text(sizeof(address) * 2, '0');
  // Fills from the last digit, lowest four bits first, so unused leading places keep their zeros:
  // 0x1A2B ends in 1A2B.
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
    *digit = kDigits[address & 0xF];
    address >>= 4;
  }
  return text;
}

}  // namespace Orvanta
