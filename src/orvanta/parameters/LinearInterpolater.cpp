#include "orvanta/parameters/LinearInterpolater.h"

#include <memory>

namespace Orvanta {

template <typename T>
LinearInterpolater<T>::LinearInterpolater() : Interpolater<T>("linr") {}

template <typename T>
LinearInterpolater<T>::LinearInterpolater(ProcessWide) : Interpolater<T>("linr", true) {}

template <typename T>
LinearInterpolater<T>::~LinearInterpolater() = default;

template <typename T>
std::shared_ptr<LinearInterpolater<T>> const& LinearInterpolater<T>::instance() {
  // Made and kept as `detail::immortal` keeps its objects, with the key that marks it.
  static auto const* const shared =
      new std::shared_ptr<LinearInterpolater>(std::make_shared<LinearInterpolater>(ProcessWide()));
  return *shared;
}

template <typename T>
T LinearInterpolater<T>::doInterpolate(T fromValue, T toValue, RationalTime fromTime,
                                       RationalTime toTime, double time, RationalTime) const {
  return detail::blendAt(fromValue, toValue, fromTime, toTime, time);
}

#define ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER(T) template class LinearInterpolater<T>;
ORVANTA_LINEAR_VALUE_TYPES(ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER)
#undef ORVANTA_INSTANTIATE_LINEAR_INTERPOLATER

}  // namespace Orvanta
