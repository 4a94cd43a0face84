/*
 * Converts keystrokes to and from their braced text form, with the detail helpers handling
 * separators and numbers on input.
 */
#include "orvanta/foundation/KeystrokeData.h"

#include <istream>
#include <ostream>

#include "orvanta/foundation/detail/TextFields.h"

namespace Orvanta {

std::ostream& operator<<(std::ostream& out, KeystrokeData const& keystroke) {
  return out << '{' << keystroke.character() << ',' << keystroke.position() << '}';
}

std::istream& operator>>(std::istream& in, KeystrokeData& keystroke) {
  detail::skipSeparator(in);
  auto const character = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  auto const eventFlags = detail::readOrZero<std::int32_t>(in);
  detail::skipSeparator(in);
  // Both numbers are already parsed into locals here, so the keystroke changes only after all
  // reading is done.
  keystroke.setCharacter(character);
  keystroke.setEventFlags(eventFlags);
  return in;
}

}  // namespace Orvanta
