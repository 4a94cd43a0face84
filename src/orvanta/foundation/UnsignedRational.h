#pragma once

#include <cstdint>
#include <iosfwd>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// An exact non-negative rational of two unsigned 32-bit terms, as media files count their
// edit and sample rates (frames or samples per second: 30/1, 30000/1001, 48000/1). Always in
// lowest terms with a denominator above 0, so `==` compares values. The default value is 0/1,
// the rate of a track that no loader described.
class ORVANTA_EXPORT UnsignedRational {
 public:
  // 0/1.
  UnsignedRational() = default;
  // numerator/1.
  UnsignedRational(std::uint32_t numerator);  // NOLINT(google-explicit-constructor)
  // numerator/denominator reduced to lowest terms. Throws `boost::bad_rational` ("bad
  // rational: zero denominator", a `std::domain_error`) for a zero denominator.
  UnsignedRational(std::uint32_t numerator, std::uint32_t denominator);

  std::uint32_t numerator() const { return numerator_; }
  std::uint32_t denominator() const { return denominator_; }

  bool operator==(UnsignedRational const& other) const = default;

 private:
  std::uint32_t numerator_ = 0;
  std::uint32_t denominator_ = 1;
};

// Writes numerator "/" denominator, for example 30000/1001.
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, UnsignedRational const& value);

}  // namespace Orvanta
