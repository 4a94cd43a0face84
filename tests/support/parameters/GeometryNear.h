/*
 * Compares points, rectangles and matrices number by number and returns a gtest result, with both
 * values in the text of a failure. The tolerance is an absolute, inclusive bound that does not
 * grow with the size of the numbers, so large coordinates may need a wider one than the default.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"

namespace Orvanta::testing {

// Geometry compared up to rounding: each coordinate or element within `tolerance`.

inline ::testing::AssertionResult pointNear(Point const& actual, Point const& expected,
                                            double tolerance = 1e-12) {
  // A NaN difference makes its comparison false, so a NaN coordinate fails even when both points
  // have it.
  if (std::abs(actual.x() - expected.x()) <= tolerance &&
      std::abs(actual.y() - expected.y()) <= tolerance &&
      std::abs(actual.z() - expected.z()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream text;
  // 17 significant digits tell any two different doubles apart; at the stream's default of 6,
  // 1.0000001 would print as 1.
  text.precision(17);
  text << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionFailure() << text.str();
}

inline ::testing::AssertionResult rectNear(Rect<double> const& actual, Rect<double> const& expected,
                                           double tolerance = 1e-12) {
  // Origin and size are compared, not the far edges: with tolerance 0.5, x 0 against 0.5 and width
  // 10 against 10.5 both pass, though the right edge moves from 10 to 11.
  if (std::abs(actual.x() - expected.x()) <= tolerance &&
      std::abs(actual.y() - expected.y()) <= tolerance &&
      std::abs(actual.width() - expected.width()) <= tolerance &&
      std::abs(actual.height() - expected.height()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  std::ostringstream text;
  text.precision(17);
  text << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionFailure() << text.str();
}

inline ::testing::AssertionResult matrixNear(TransformMatrix const& actual,
                                             TransformMatrix const& expected,
                                             double tolerance = 1e-12) {
  for (unsigned r = 0; r < 4; ++r) {
    for (unsigned c = 0; c < 4; ++c) {
      // Written as a negated <= because a NaN difference must count as a mismatch; a plain > would
      // be false for NaN and let it through.
      if (!(std::abs(actual(r, c) - expected(r, c)) <= tolerance)) {
        std::ostringstream text;
        text.precision(17);
        text << "element (" << r << "," << c << ") differs:\n"
             << actual << "\nis not within " << tolerance << " of\n"
             << expected;
        // Stops at the first mismatch in row order, so later elements may differ too.
        return ::testing::AssertionFailure() << text.str();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace Orvanta::testing
