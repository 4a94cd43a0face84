#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/detail/LinearBlend.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// The linear interpolater, ident "linr": a straight line from the earlier keyframe's value to
// the later one's. Every interpolating parameter of a value type shares the one process-wide
// instance.
template <typename T>
class ORVANTA_EXPORT LinearInterpolater : public Interpolater<T> {
 private:
  struct ProcessWide {
    explicit ProcessWide() = default;
  };

 public:
  LinearInterpolater();
  // The process-wide instance, for `instance` alone (its key is private); it says so
  // (`isSharedLinear`).
  explicit LinearInterpolater(ProcessWide key);
  ~LinearInterpolater() override;

  // The process-wide linear interpolater of T, made on the first call (safely, from any
  // thread) and never destroyed. Handed out as the pointer that owns it, so that a caller that
  // only uses it copies no reference count, which every thread would write.
  static std::shared_ptr<LinearInterpolater> const& instance();

  // fromValue * (1 - f) + toValue * f with f = (time - fromTime) / (toTime - fromTime), both
  // keyframe times as doubles, in double precision; f is not clamped, so a time outside the
  // two keyframes continues the line. The lead-in is not used. For int the result is
  // truncated toward zero (-7.5 gives -7); a result beyond the range of int gives the nearest
  // int, and a fraction that is not finite gives fromValue. Points, rectangles and matrices
  // blend each component on its own (a rectangle's products are rounded to float before they
  // are added in float; matrices are not kept rotations); a NaN component stays NaN.
  T doInterpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime, double time,
                  RationalTime leadIn) const override;

  // What `interpolate` answers, without its virtual calls: `fromValue` when the two values are
  // equal, otherwise the blend above.
  static T line(T const& fromValue, T const& toValue, RationalTime fromTime, RationalTime toTime,
                double time) {
    return fromValue == toValue ? fromValue
                                : detail::blendAt(fromValue, toValue, fromTime, toTime, time);
  }
};

#define ORVANTA_EXTERN_LINEAR_INTERPOLATER(T) \
  extern template class ORVANTA_EXPORT LinearInterpolater<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_LINEAR_VALUE_TYPES, ORVANTA_EXTERN_LINEAR_INTERPOLATER)
#undef ORVANTA_EXTERN_LINEAR_INTERPOLATER

}  // namespace Orvanta
