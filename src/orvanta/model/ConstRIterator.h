#pragma once

#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ContainerCursor.h"
#include "orvanta/model/detail/IteratorFacade.h"

namespace Orvanta {

// The reverse form of `ConstIterator`: walks a model object's container from its last element
// to its first, keeping the project read-locked (shared among copies) while it lives.
template <typename Container>
class ORVANTA_EXPORT ConstRIterator
    : public detail::IteratorFacade<
          ConstRIterator<Container>,
          detail::ContainerCursor<typename Container::const_reverse_iterator>> {
 public:
  using Position = typename Container::const_reverse_iterator;

  // A singular iterator that holds no lock.
  ConstRIterator() = default;
  // At `position`, holding a new read lock on `projectMutex`'s lock. Throws
  // `DanglingWeakPtrException<ThreadSafe const>` when that project is gone.
  ConstRIterator(Position position, std::weak_ptr<ThreadSafe const> const& projectMutex)
      : Base(detail::ContainerCursor<Position>(std::move(position)), projectMutex) {}

 private:
  using Base = detail::IteratorFacade<ConstRIterator<Container>, detail::ContainerCursor<Position>>;
};

}  // namespace Orvanta
