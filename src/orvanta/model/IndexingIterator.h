#pragma once

#include <iterator>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// An iterator over a model object (`Owner`) that lists its parts by index, such as the effects
// of an `Effectable`: it holds a 64-bit position and reads the element at that position through
// an accessor each time it is dereferenced. The const form (made with the project's lock)
// keeps the project read-locked while it or a copy lives, like `ConstIterator`; the mutable
// form holds no lock and is used under the caller's write lock.
//
// Elements are returned by value (shared pointers), so `it->` reaches the element's object.
// Two iterators are equal when they stand at the same position of the same owner. The owner
// is not owned: it must outlive the iterator.
//
//   IndexingIterator<Effectable const, std::shared_ptr<Effect const>> effectBegin() const {
//     return {*this, 0, projectMutex(), [](Effectable const& owner, long long index) {
//               return owner.effectAtIndex(static_cast<int>(index));
//             }};
//   }
template <typename Owner, typename Element>
class ORVANTA_EXPORT IndexingIterator {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::input_iterator_tag;
  using value_type = Element;
  using difference_type = long long;
  using reference = Element;
  // Reads the element of `owner` at `position`: a plain function (a lambda without captures),
  // so that stepping and reading make no indirect call through a type-erased wrapper.
  using Accessor = Element (*)(Owner& owner, long long position);

  // A singular iterator.
  IndexingIterator() = default;
  // At `position` of `owner`, without a lock.
  IndexingIterator(Owner& owner, long long position, Accessor accessor)
      : owner_(&owner), position_(position), accessor_(accessor) {}
  // At `position` of `owner`, holding a new read lock on `projectMutex`'s lock (shared by the
  // copies). Throws `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  IndexingIterator(Owner& owner, long long position,
                   std::weak_ptr<ThreadSafe const> const& projectMutex, Accessor accessor)
      : owner_(&owner),
        position_(position),
        accessor_(accessor),
        lock_(ProjectReadLock::share(projectMutex)) {}

  // The element at the current position, as the accessor reads it (and throws, for a position
  // outside the owner's list).
  Element operator*() const { return accessor_(*owner_, position_); }
  Element operator->() const { return **this; }

  IndexingIterator& operator++() {
    ++position_;
    return *this;
  }
  // A copy at the old position, then steps.
  IndexingIterator operator++(int) {
    IndexingIterator before = *this;
    ++position_;
    return before;
  }

  friend bool operator==(IndexingIterator const& a, IndexingIterator const& b) {
    return a.owner_ == b.owner_ && a.position_ == b.position_;
  }

  long long position() const { return position_; }

 private:
  Owner* owner_ = nullptr;
  long long position_ = 0;
  Accessor accessor_ = nullptr;
  std::shared_ptr<ProjectReadLock const> lock_;
};

}  // namespace Orvanta
