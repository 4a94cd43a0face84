#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

// Conversions of `SafeRational` values to and from integers, floating point and text, and
// exact rounding to whole numbers. Static functions only; the class has no instances.
class ORVANTA_EXPORT RationalUtil {
 public:
  RationalUtil() = delete;

  // numerator % denominator: the remainder of truncating division, with the numerator's sign.
  static long long Mod(SafeRational value);
  // 0 when the denominator divides the numerator, otherwise denominator - Mod: what must be
  // added to a value >= 0 to reach the next multiple of the denominator.
  static long long Res(SafeRational value);

  static double toDouble(SafeRational value);
  // The double quotient rounded to float.
  static float toFloat(SafeRational value);

  // numerator / denominator, truncated toward zero.
  static OrvTime toOrvTime(SafeRational value);
  // Start and duration each converted by `toOrvTime`, independently: (7/2, 7/2) gives (3, 3).
  static Range<OrvTime> toOrvTimeRange(Range<SafeRational> const& range);

  // Whole numbers, exact for every value (the results always fit in 64 bits). `Round` takes
  // halves away from zero: 5/2 gives 3, -5/2 gives -3.
  static SafeRational Ceil(SafeRational value);
  static SafeRational Floor(SafeRational value);
  static SafeRational Round(SafeRational value);

  // The exact integer part of x plus a fraction k/10000 (1 <= k <= 10000) found by bisection.
  // The bisection returns the last candidate it tried, which need not be the nearest: 2.5
  // gives 5/2 and 0.1 gives 1/10, but 1.7 gives 16999/10000 and 1.00001 gives 5001/5000.
  // Throws `ValueException<double>` carrying x when x is NaN or infinite or |x| >= 2^63 (its
  // integer part has no 64-bit value).
  static SafeRational fromDoubleApprox(double x);

  // "n" (an optional sign and decimal digits, nothing else) gives n/1; a text holding "/" is
  // read as the `SafeRational` reader reads it, without skipping leading blanks, and must be
  // consumed whole: "3/4", "-6/8", "7" and "3/" give 3/4, -3/4, 7/1 and 3/1. A denominator
  // that is present must read as a 64-bit integer ("1/99999999999999999999" and "5/-" are
  // malformed). Any other text throws `boost::bad_lexical_cast` ("bad lexical cast: source
  // type value could not be interpreted as target"); a zero denominator throws
  // `boost::bad_rational`.
  static SafeRational fromString(std::string const& text);
};

}  // namespace Orvanta
