#pragma once

#include <memory>
#include <type_traits>

namespace Orvanta {

template <typename T>
class Interpolater;

namespace detail {

// Whether T is the value type of an interpolater parameter: a shared pointer to an
// interpolater. Such values are written as the interpolater's ident, and an empty one is never
// stored in a parameter (the value at a time and the XML would follow it).
template <typename T>
struct IsInterpolaterValue : std::false_type {};
template <typename X>
struct IsInterpolaterValue<std::shared_ptr<Interpolater<X>>> : std::true_type {};

// Whether `value` is one that no keyframe of a parameter may hold.
template <typename T>
bool isMissingValue(T const& value) {
  if constexpr (IsInterpolaterValue<T>::value) {
    return value == nullptr;
  } else {
    return false;
  }
}

}  // namespace detail
}  // namespace Orvanta
