#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// The step interpolater, ident "left": between two keyframes the earlier keyframe's value
// holds. Every step parameter of a value type shares the one process-wide instance.
template <typename T>
class ORVANTA_EXPORT LeftInterpolater : public Interpolater<T> {
 public:
  LeftInterpolater();
  ~LeftInterpolater() override;

  // The process-wide step interpolater of T, made on the first call (safely, from any thread)
  // and never destroyed. Handed out as the pointer that owns it, so that a caller that
  // only uses it copies no reference count, which every thread would write.
  static std::shared_ptr<LeftInterpolater> const& instance();

  // `fromValue`; the other arguments are ignored.
  T doInterpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime, double time,
                  RationalTime leadIn) const override;
};

#define ORVANTA_EXTERN_LEFT_INTERPOLATER(T) \
  extern template class ORVANTA_EXPORT LeftInterpolater<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_STEP_INTERPOLATER_VALUE_TYPES, ORVANTA_EXTERN_LEFT_INTERPOLATER)
#undef ORVANTA_EXTERN_LEFT_INTERPOLATER

}  // namespace Orvanta
