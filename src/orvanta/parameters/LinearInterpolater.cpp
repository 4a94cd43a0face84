/*
 * Supplies the linear interpolater for the types in ORVANTA_LINEAR_VALUE_TYPES; the virtual blend
 * calls the same detail::blendAt as the header's static `line`, so both paths give the same value.
 */
#include "orvanta/parameters/LinearInterpolater.h"

#include <memory>

#include "orvanta/foundation/detail/Immortal.h"

namespace Orvanta {

template <typename T>
LinearInterpolater<T>::LinearInterpolater() : Interpolater<T>("linr") {}

// Differs from the default constructor only in the `true` handed to the base, so separately built
// interpolaters are not marked as the shared one.
template <typename T>
LinearInterpolater<T>::LinearInterpolater(ProcessWide) : Interpolater<T>("linr", true) {}

template <typename T>
LinearInterpolater<T>::~LinearInterpolater() = default;

template <typename T>
std::shared_ptr<LinearInterpolater<T>> const& LinearInterpolater<T>::instance() {
  return detail::immortal<LinearInterpolater<T>>(ProcessWide());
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
