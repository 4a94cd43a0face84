#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ContainerCursor.h"
#include "orvanta/model/detail/IteratorFacade.h"

namespace Orvanta {

// A forward iterator over a model object's container (its tracks, media, effects, links,
// sources: containers of pointers to const parts) that keeps the project read-locked while it
// lives, so the container does not change under it. Copies share the lock, which is released
// when the last copy is destroyed (on whichever thread); the lock also keeps the project alive.
// It presents the elements as const and compares equal to another iterator at the same
// position; the postfix increment returns a copy at the old position.
//
// A thread that holds one must not ask for the project's write lock (it would get an
// `OrvantaException`); the writer itself may make and keep them.
//
//   ConstIterator<Tracks> Mixer::trackBegin() const {
//     ProjectReadLock lock(projectMutex());
//     return ConstIterator<Tracks>(tracks_.cbegin(), projectMutex());
//   }
template <typename Container>
class ORVANTA_EXPORT ConstIterator
    : public detail::IteratorFacade<ConstIterator<Container>,
                                    detail::ContainerCursor<typename Container::const_iterator>> {
 public:
  using Position = typename Container::const_iterator;

  // A singular iterator that holds no lock.
  ConstIterator() = default;
  // At `position`, holding a new read lock on `projectMutex`'s lock. Throws
  // `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  ConstIterator(Position position, std::weak_ptr<ThreadSafe const> const& projectMutex)
      : Base(detail::ContainerCursor<Position>(std::move(position)), projectMutex) {}

 private:
  using Base = detail::IteratorFacade<ConstIterator<Container>, detail::ContainerCursor<Position>>;
};

}  // namespace Orvanta
