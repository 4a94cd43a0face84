/*
 * Answers a pair of equal keyframe values directly and passes the others to the derived class's
 * blend, so that a `doInterpolate` reached this way can rely on its two values differing.
 */
#include "orvanta/parameters/Interpolater.h"

#include <utility>

namespace Orvanta {

template <typename T>
Interpolater<T>::Interpolater(std::string const& ident) : ident_(ident) {}

template <typename T>
Interpolater<T>::Interpolater(std::string const& ident, bool sharedLinear)
    : ident_(ident), sharedLinear_(sharedLinear) {}

template <typename T>
Interpolater<T>::~Interpolater() = default;

template <typename T>
std::string Interpolater<T>::ident() const {
  return ident_;
}

template <typename T>
T Interpolater<T>::interpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime,
                               double time, RationalTime leadIn) const {
  if (fromValue == toValue) {
    return fromValue;
  }
  // The values are this call's own copies, so moving them on spares a second copy of costly types.
  return doInterpolate(std::move(fromValue), std::move(toValue), fromTime, toTime, time, leadIn);
}

#define ORVANTA_INSTANTIATE_INTERPOLATER(T) template class Interpolater<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_INTERPOLATER)
#undef ORVANTA_INSTANTIATE_INTERPOLATER

}  // namespace Orvanta
