/*
 * Implements a keyframe walk that keeps only a time, not a position in the keyframe store.
 * Stepping asks the parameter for the next keyframe time after the current one, and dereferencing
 * evaluates the parameter at the current time. The walk is over when that lookup answers the end
 * time.
 */
#include "orvanta/parameters/ParameterIterator.h"

#include <cstdint>
#include <limits>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/parameters/Parameter.h"

namespace Orvanta {

template <typename T>
ParameterIterator<T>::ParameterIterator(Parameter<T> const* parameter, RationalTime time)
    : time_(time),
      parameter_(parameter),
      lock_(ProjectReadLock::share(parameter->projectMutex())) {}

template <typename T>
ParameterIterator<T>::ParameterIterator(ParameterIterator const& other)
    : time_(other.time_), parameter_(other.parameter_), lock_(other.lock_) {}

template <typename T>
ParameterIterator<T>& ParameterIterator<T>::operator=(ParameterIterator const& other) {
  // `entries_` is left alone, so references this iterator handed out before the assignment stay
  // valid.
  time_ = other.time_;
  parameter_ = other.parameter_;
  lock_ = other.lock_;
  return *this;
}

template <typename T>
ParameterIterator<T>::~ParameterIterator() = default;

template <typename T>
RationalTime ParameterIterator<T>::endTime() {
  return RationalTime(std::numeric_limits<std::int64_t>::max(), 1);
}

template <typename T>
typename ParameterIterator<T>::Entry const& ParameterIterator<T>::operator*() const {
  // Every call evaluates and appends, so two dereferences without a step between them keep two
  // entries.
  return entries_.emplace_back(time_, parameter_->valueAtTime(time_));
}

template <typename T>
typename ParameterIterator<T>::Entry const* ParameterIterator<T>::operator->() const {
  return &**this;
}

template <typename T>
ParameterIterator<T>& ParameterIterator<T>::operator++() {
  time_ = parameter_->nextKeyFrameTime(time_);
  return *this;
}

template <typename T>
bool ParameterIterator<T>::operator==(ParameterIterator const& other) const {
  // Neither the lock nor the stored entries take part in the comparison.
  return parameter_ == other.parameter_ && time_ == other.time_;
}

#define ORVANTA_INSTANTIATE_PARAMETER_ITERATOR(T) template class ParameterIterator<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_PARAMETER_ITERATOR)
#undef ORVANTA_INSTANTIATE_PARAMETER_ITERATOR

}  // namespace Orvanta
