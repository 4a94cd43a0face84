#pragma once

#include <concepts>
#include <iosfwd>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/detail/WrappingInt64.h"

namespace Orvanta {

// Where a value lies against a range (`Range::positionOf`), numbered as the editing code
// counts them.
enum class RangePosition : int {
  Outside = 0,  // before the start, after the end, or anywhere in an empty-or-negative range
  AtEnd = 1,    // equal to the end
  AtStart = 2,  // equal to the start (tested before the end, so a zero-length range answers it)
  Inside = 3,   // strictly between start and end
};

// A span of time or of any ordered value: a start and a duration of one type T, with the end
// at start + duration. Instances exist for `long long` (`OrvTime`, track time), `double`,
// `SafeRational` and `RationalTime`.
//
// No invariant is enforced: a negative duration is stored unchanged. For the rational
// instances every sum and difference (end, intersection) uses the guarded operators; for
// `long long` they wrap on overflow. Tracks and the media editors refuse a track range whose
// end does not fit (detail/CheckedTime.h), so a media's range never wraps.
template <typename T>
class ORVANTA_EXPORT Range : public OrvObject {
 public:
  // Start and duration zero (0/1 for the rational instances).
  Range() : start(), duration() {}
  Range(T startValue, T durationValue) : start(startValue), duration(durationValue) {}
  Range(Range const&) = default;
  Range& operator=(Range const&) = default;

  // start + duration.
  T end() const {
    if constexpr (std::same_as<T, long long>) {
      return detail::wrappingAdd(start, duration);
    } else {
      return start + duration;
    }
  }

  // start <= t < end.
  bool contains(T const& t) const { return start <= t && t < end(); }

  // Inside when start < t < end, else AtStart when t equals the start, else AtEnd when t
  // equals the end, else Outside.
  RangePosition positionOf(T const& t) const;

  // From the later of the two starts to the earlier of the two ends; (0, 0) when that end
  // lies before that start. Ranges that only touch give a duration of 0.
  Range intersection(Range const& other) const;

  // Whether the intersection's duration is above 0: touching ranges do not intersect.
  bool intersects(Range const& other) const;

  // The same start and duration as n/1.
  // (A member template, so that explicitly instantiating another Range leaves it out.)
  template <std::same_as<long long> U = T>
  Range<SafeRational> asRationalRange() const;

  // Equal when both the starts and the durations are equal (exactly, for doubles).
  bool operator==(Range const& other) const {
    return start == other.start && duration == other.duration;
  }

  T start;
  T duration;
};

// The text form "(start,duration)": integers in decimal, rationals as "n/d", doubles with the
// stream's precision and flags; always in the classic locale. "(0/1,5/1)", "(10,5)".
template <typename T>
ORVANTA_EXPORT std::ostream& operator<<(std::ostream& out, Range<T> const& range);

extern template class ORVANTA_EXPORT Range<long long>;
extern template class ORVANTA_EXPORT Range<double>;
extern template class ORVANTA_EXPORT Range<SafeRational>;
extern template class ORVANTA_EXPORT Range<RationalTime>;

extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Range<long long> const&);
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Range<double> const&);
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Range<SafeRational> const&);
extern template ORVANTA_EXPORT std::ostream& operator<<(std::ostream&, Range<RationalTime> const&);

// Defined after the instances are declared: a definition inside the class would make the
// rational instance before its declaration, which could then not export it.
template <typename T>
template <std::same_as<long long> U>
Range<SafeRational> Range<T>::asRationalRange() const {
  return Range<SafeRational>(SafeRational(start), SafeRational(duration));
}

}  // namespace Orvanta
