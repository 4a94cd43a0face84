/*
 * Streams `RationalTime` values through the `SafeRational` operators.
 */
#include "orvanta/foundation/RationalTime.h"

#include <istream>
#include <ostream>

namespace Orvanta {

std::ostream& operator<<(std::ostream& out, RationalTime time) {
  return out << time.asRational();
}

std::istream& operator>>(std::istream& in, RationalTime& time) {
  // Seeded with the current value, so a failed read leaves `time` unchanged.
  SafeRational value = time.asRational();
  in >> value;
  time = RationalTime(value);
  return in;
}

}  // namespace Orvanta
