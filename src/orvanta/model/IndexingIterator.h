#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/IndexCursor.h"
#include "orvanta/model/detail/IteratorFacade.h"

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
class ORVANTA_EXPORT IndexingIterator
    : public detail::IteratorFacade<IndexingIterator<Owner, Element>,
                                    detail::IndexCursor<Owner, Element>> {
 public:
  // Reads the element of `owner` at `position`: a plain function (a lambda without captures),
  // so that stepping and reading make no indirect call through a type-erased wrapper.
  using Accessor = typename detail::IndexCursor<Owner, Element>::Accessor;

  // A singular iterator.
  IndexingIterator() = default;
  // At `position` of `owner`, without a lock.
  IndexingIterator(Owner& owner, long long position, Accessor accessor)
      : Base(Cursor(owner, position, accessor)) {}
  // At `position` of `owner`, holding a new read lock on `projectMutex`'s lock (shared by the
  // copies). Throws `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  IndexingIterator(Owner& owner, long long position,
                   std::weak_ptr<ThreadSafe const> const& projectMutex, Accessor accessor)
      : Base(Cursor(owner, position, accessor), projectMutex) {}

 private:
  using Cursor = detail::IndexCursor<Owner, Element>;
  using Base = detail::IteratorFacade<IndexingIterator<Owner, Element>, Cursor>;
};

}  // namespace Orvanta
