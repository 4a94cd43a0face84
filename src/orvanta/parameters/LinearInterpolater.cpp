#include "orvanta/parameters/LinearInterpolater.h"

#include "orvanta/foundation/detail/Immortal.h"

#include <cmath>
#include <limits>

namespace Orvanta {

namespace {

// The blend of two values by their product with a double and their sum, component by component
// for the records (points, rectangles, matrices): each component of the later value times the
// fraction, each of the earlier one times its complement, then the two added.
template <typename T>
T blend(T const& fromValue, T const& toValue, double fraction) {
  return fromValue * (1 - fraction) + toValue * fraction;
}

// In double precision, truncated toward zero. Two distinct keyframe times with the same
// double give a fraction that is not finite: the left value then holds, as in a step.
// Converting a double outside int's range is undefined, so such a result (only reachable by
// continuing the line far beyond the keyframes) is held at the nearest int.
template <>
int blend(int const& fromValue, int const& toValue, double fraction) {
  if (!std::isfinite(fraction)) {
    return fromValue;
  }
  double const result = (1 - fraction) * fromValue + fraction * toValue;
  if (result <= std::numeric_limits<int>::min()) {
    return std::numeric_limits<int>::min();
  }
  if (result >= std::numeric_limits<int>::max()) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(result);
}

// The blend at `time` on the line through the two keyframes.
template <typename T>
T blendAt(T const& fromValue, T const& toValue, RationalTime fromTime, RationalTime toTime,
          double time) {
  double const from = fromTime.asDouble();
  double const fraction = (time - from) / (toTime.asDouble() - from);
  return blend(fromValue, toValue, fraction);
}

}  // namespace

template <typename T>
LinearInterpolater<T>::LinearInterpolater() : Interpolater<T>("linr") {}

template <typename T>
LinearInterpolater<T>::~LinearInterpolater() = default;

template <typename T>
std::shared_ptr<LinearInterpolater<T>> const& LinearInterpolater<T>::instance() {
  return detail::immortal<LinearInterpolater<T>>();
}

template <typename T>
T LinearInterpolater<T>::doInterpolate(T fromValue, T toValue, RationalTime fromTime,
                                       RationalTime toTime, double time, RationalTime) const {
  return blendAt(fromValue, toValue, fromTime, toTime, time);
}

template <typename T>
T LinearInterpolater<T>::line(T const& fromValue, T const& toValue, RationalTime fromTime,
                              RationalTime toTime, double time) {
  if (fromValue == toValue) {
    return fromValue;
  }
  return blendAt(fromValue, toValue, fromTime, toTime, time);
}

#define ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER(T) template class LinearInterpolater<T>;
ORVANTA_LINEAR_VALUE_TYPES(ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER)
#undef ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER

}  // namespace Orvanta
