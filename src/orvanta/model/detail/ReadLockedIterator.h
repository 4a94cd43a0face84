#pragma once

#include <iterator>
#include <memory>
#include <utility>

#include "orvanta/foundation/OrvObject.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

// The common part of `ConstIterator` and `ConstRIterator` (`Derived`): a position in a model
// object's container and a read lock on its project shared among copies. Forward iteration
// over the elements as the position presents them (const).
template <typename Derived, typename Position>
class ReadLockedIterator : public OrvObject {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = typename std::iterator_traits<Position>::value_type;
  using difference_type = typename std::iterator_traits<Position>::difference_type;
  using pointer = typename std::iterator_traits<Position>::pointer;
  using reference = typename std::iterator_traits<Position>::reference;

  reference operator*() const { return *position_; }
  pointer operator->() const { return std::addressof(*position_); }

  Derived& operator++() {
    ++position_;
    return static_cast<Derived&>(*this);
  }
  // A copy at the old position, then steps.
  Derived operator++(int) {
    Derived before = static_cast<Derived const&>(*this);
    ++position_;
    return before;
  }

  // Equal when they stand at the same position.
  friend bool operator==(Derived const& a, Derived const& b) {
    return a.position() == b.position();
  }

  // The position in the container.
  Position const& position() const { return position_; }

 protected:
  // A singular iterator without a lock.
  ReadLockedIterator() = default;
  ReadLockedIterator(Position position, std::weak_ptr<ThreadSafe const> const& projectMutex)
      : position_(std::move(position)), lock_(ProjectReadLock::share(projectMutex)) {}

 private:
  Position position_{};
  std::shared_ptr<ProjectReadLock const> lock_;
};

}  // namespace Orvanta::detail
