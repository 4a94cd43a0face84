#pragma once

#include <memory>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/LinearInterpolater.h"

namespace Orvanta::testing {

template <typename T>
using InterpolaterPointer = std::shared_ptr<Interpolater<T>>;

// The interpolater parameter of `parameter`, with its value type.
template <typename T>
std::shared_ptr<typename InterpolatingParam<T>::InterpolaterParameter> interpolatersOf(
    InterpolatingParam<T> const& parameter) {
  return std::dynamic_pointer_cast<typename InterpolatingParam<T>::InterpolaterParameter>(
      parameter.interpolaterParameter());
}

// The linear rule, counting the blends it is asked for.
template <typename T>
class CountingLinear : public LinearInterpolater<T> {
 public:
  T doInterpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime, double time,
                  RationalTime leadIn) const override {
    ++blends;
    return LinearInterpolater<T>::doInterpolate(fromValue, toValue, fromTime, toTime, time, leadIn);
  }

  mutable int blends = 0;
};

}  // namespace Orvanta::testing
