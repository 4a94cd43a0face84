#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

class ProjectReadLock;
template <typename T>
class Parameter;

// Walks a parameter's keyframes in ascending time and yields (time, value) entries. It holds
// a read lock on the parameter's project from construction to destruction (copies share it),
// so no other thread's edit changes the keyframes under the walk; the thread that holds the
// write lock may still edit. The parameter must outlive the iterator. An iterator belongs to
// one thread.
//
//   for (auto const& [time, value] : parameter) { ... }
template <typename T>
class ORVANTA_EXPORT ParameterIterator {
 public:
  using Entry = std::pair<RationalTime, T>;
  using iterator_category = std::input_iterator_tag;
  using value_type = Entry;
  using difference_type = std::ptrdiff_t;
  using pointer = Entry const*;
  using reference = Entry const&;

  // An iterator over `parameter` standing at `time`. Takes the read lock; throws
  // `DanglingWeakPtrException<ThreadSafe const>` when the parameter's project is gone.
  ParameterIterator(Parameter<T> const* parameter, RationalTime time);
  // Shares the lock; the copy starts with no entries of its own.
  ParameterIterator(ParameterIterator const& other);
  ParameterIterator& operator=(ParameterIterator const& other);
  virtual ~ParameterIterator();

  // The time of the end of every walk, RationalTime(INT64_MAX, 1).
  static RationalTime endTime();

  RationalTime time() const { return time_; }

  // A new entry with the current time and the parameter's value there; it stays valid until
  // the iterator dies. Throws `KeyFrameException` at time 0 when the parameter has no
  // keyframe.
  Entry const& operator*() const;
  Entry const* operator->() const;

  // Moves to the next keyframe time (the end time after the last keyframe).
  ParameterIterator& operator++();

  // Equal when they walk the same parameter and stand at the same time.
  bool operator==(ParameterIterator const& other) const;
  bool operator!=(ParameterIterator const& other) const { return !(*this == other); }

 private:
  RationalTime time_;
  Parameter<T> const* parameter_;
  std::shared_ptr<ProjectReadLock const> lock_;
  // Declared after the lock, so the entries go first. A deque keeps handed-out entries in
  // place.
  mutable std::deque<Entry> entries_;
};

#define ORVANTA_EXTERN_PARAMETER_ITERATOR(T) \
  extern template class ORVANTA_EXPORT ParameterIterator<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_PARAMETER_ITERATOR)
#undef ORVANTA_EXTERN_PARAMETER_ITERATOR

}  // namespace Orvanta
