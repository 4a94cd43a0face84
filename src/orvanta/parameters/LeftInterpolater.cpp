#include "orvanta/parameters/LeftInterpolater.h"

namespace Orvanta {

template <typename T>
LeftInterpolater<T>::LeftInterpolater() : Interpolater<T>("left") {}

template <typename T>
LeftInterpolater<T>::~LeftInterpolater() = default;

template <typename T>
std::shared_ptr<LeftInterpolater<T>> const& LeftInterpolater<T>::instance() {
  // Never destroyed, so that parameters still in use while the host's statics die find it.
  static auto const* const shared =
      new std::shared_ptr<LeftInterpolater<T>>(std::make_shared<LeftInterpolater<T>>());
  return *shared;
}

template <typename T>
T LeftInterpolater<T>::doInterpolate(T fromValue, T, RationalTime, RationalTime, double,
                                     RationalTime) const {
  return fromValue;
}

#define ORVANTA_INSTANTIATE_LEFT_INTERPOLATER(T) template class LeftInterpolater<T>;
ORVANTA_STEP_INTERPOLATER_VALUE_TYPES(ORVANTA_INSTANTIATE_LEFT_INTERPOLATER)
#undef ORVANTA_INSTANTIATE_LEFT_INTERPOLATER

}  // namespace Orvanta
