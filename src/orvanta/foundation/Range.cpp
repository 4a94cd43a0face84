/*
 * Classifies values against a range, intersects ranges and prints them, for four value types
 * sharing one set of templates. `intersects` builds on `intersection`, which compares starts and
 * ends and turns the result back into a start and duration. Type differences are confined to the
 * `minus` and `writeBound` helpers.
 */
#include "orvanta/foundation/Range.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

namespace {

// Differences of range bounds: guarded for the rationals, wrapping for integers.
template <typename T>
T minus(T const& a, T const& b) {
  return a - b;
}

// Matches the wrapping addition in `end()`, so start plus the difference gives back the same end.
template <>
long long minus(long long const& a, long long const& b) {
  return detail::wrappingSubtract(a, b);
}

void writeBound(std::ostream& out, long long value) {
  // `digits10` is 18, so the buffer holds 21 characters; the longest value, -2^63, needs 20.
  char text[std::numeric_limits<long long>::digits10 + 3];
  char* const end = std::to_chars(text, text + sizeof text, value).ptr;
  out << std::string_view(text, static_cast<std::size_t>(end - text));
}

void writeBound(std::ostream& out, double value) {
  // The stream's number format, without its locale's separators.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.flags(out.flags());
  text.precision(out.precision());
  text << value;
  out << text.view();
}

void writeBound(std::ostream& out, SafeRational value) {
  out << value;
}

void writeBound(std::ostream& out, RationalTime value) {
  out << value;
}

}  // namespace

template <typename T>
RangePosition Range<T>::positionOf(T const& t) const {
  T const last = end();
  if (start < t && t < last) {
    return RangePosition::Inside;
  }
  if (t == start) {
    return RangePosition::AtStart;
  }
  if (t == last) {
    return RangePosition::AtEnd;
  }
  return RangePosition::Outside;
}

template <typename T>
Range<T> Range<T>::intersection(Range const& other) const {
  T const thisEnd = end();
  T const otherEnd = other.end();
  T const later = start < other.start ? other.start : start;
  T const earlier = otherEnd < thisEnd ? otherEnd : thisEnd;
  // Strict, so touching ranges keep their meeting point: (0,5) and (5,5) give (5,0), while (0,5)
  // and (7,5) give (0,0).
  if (earlier < later) {
    return Range();
  }
  return Range(later, minus(earlier, later));
}

template <typename T>
bool Range<T>::intersects(Range const& other) const {
  // `T()` is zero for each instantiated type.
  return T() < intersection(other).duration;
}

template <typename T>
std::ostream& operator<<(std::ostream& out, Range<T> const& range) {
  out << '(';
  writeBound(out, range.start);
  out << ',';
  writeBound(out, range.duration);
  return out << ')';
}

// The member definitions above are visible only here, so a further value type needs its own line
// here and in the header.
template class Range<long long>;
template class Range<double>;
template class Range<SafeRational>;
template class Range<RationalTime>;

// The operator is a separate template, which the class instantiations do not cover.
template std::ostream& operator<<(std::ostream&, Range<long long> const&);
template std::ostream& operator<<(std::ostream&, Range<double> const&);
template std::ostream& operator<<(std::ostream&, Range<SafeRational> const&);
template std::ostream& operator<<(std::ostream&, Range<RationalTime> const&);

}  // namespace Orvanta
