/*
 * Implements the parts of the typed parameter that need no storage: the two placement checks and
 * the iteration bounds are built from virtual queries that the derived class answers.
 */
#include "orvanta/parameters/Parameter.h"

#include <utility>

namespace Orvanta {

template <typename T>
Parameter<T>::Parameter(std::weak_ptr<ThreadSafe const> projectMutex)
    : ParameterInterface(std::move(projectMutex)) {}

template <typename T>
Parameter<T>::Parameter(Parameter const& other)
    : ParameterInterface(other), Identified(other), std::enable_shared_from_this<Parameter>() {}

template <typename T>
Parameter<T>::~Parameter() = default;

// With the previous keyframe at 2 and a new one at 5, a lead-in of 3 fits (2 <= 2) and one of 4
// does not (2 <= 1 fails).
template <typename T>
bool Parameter<T>::leadInFits(RationalTime time, RationalTime leadIn) const {
  return previousKeyFrameTime(time) <= time - leadIn;
}

template <typename T>
bool Parameter<T>::canSetKeyFrame(RationalTime time, RationalTime leadIn) const {
  return !isWithinKeyFrame(time) && leadInFits(time, leadIn);
}

template <typename T>
ParameterIterator<T> Parameter<T>::begin() const {
  return ParameterIterator<T>(this, firstKeyFrameTime());
}

// The end is a sentinel time, so it needs no look at the keyframes.
template <typename T>
ParameterIterator<T> Parameter<T>::end() const {
  return ParameterIterator<T>(this, ParameterIterator<T>::endTime());
}

#define ORVANTA_INSTANTIATE_PARAMETER(T) template class Parameter<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_PARAMETER)
#undef ORVANTA_INSTANTIATE_PARAMETER

}  // namespace Orvanta
