/*
 * Reduces a fraction once, at construction, and prints its stored terms.
 */
#include "orvanta/foundation/UnsignedRational.h"

#include <boost/rational.hpp>
#include <ostream>

namespace Orvanta {

UnsignedRational::UnsignedRational(std::uint32_t numerator) : numerator_(numerator) {}

UnsignedRational::UnsignedRational(std::uint32_t numerator, std::uint32_t denominator) {
  // Boost does the reducing: 60000/2002 becomes 30000/1001, and 0/5 becomes 0/1, equal to the
  // default value.
  boost::rational<std::uint32_t> const value(numerator, denominator);
  numerator_ = value.numerator();
  denominator_ = value.denominator();
}

std::ostream& operator<<(std::ostream& out, UnsignedRational const& value) {
  return out << value.numerator() << '/' << value.denominator();
}

}  // namespace Orvanta
