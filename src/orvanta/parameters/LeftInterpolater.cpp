/*
 * Implements hold interpolation by returning the earlier value untouched, so no arithmetic is
 * asked of T. The class adds no state of its own, which lets one instance serve every caller.
 */
#include "orvanta/parameters/LeftInterpolater.h"

#include "orvanta/foundation/detail/Immortal.h"

namespace Orvanta {

template <typename T>
LeftInterpolater<T>::LeftInterpolater() : Interpolater<T>("left") {}

template <typename T>
LeftInterpolater<T>::~LeftInterpolater() = default;

template <typename T>
std::shared_ptr<LeftInterpolater<T>> const& LeftInterpolater<T>::instance() {
  // The reference is to the lasting pointer itself, so callers may keep it without copying.
  return detail::immortal<LeftInterpolater<T>>();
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
