#pragma once

#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::detail {

// The iterator operations of the model's iterators (`Derived`), written once over a cursor
// that knows where it stands: `read()` the element there, `next()` steps, `equals(other)`,
// `position()`, and the `value_type` and `difference_type` it presents. Beside the cursor it
// may hold a read lock on the project, shared among copies and released with the last one.
//
// A forward iterator. When the cursor reads elements by value (shared pointers read through
// an accessor), `->` returns that value, which reaches the element's object, and the iterator
// calls itself an input iterator to the older algorithms, which want references.
//
// No virtual function: an iterator is a value, copied and stepped in loops.
template <typename Derived, typename Cursor>
class IteratorFacade {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using value_type = typename Cursor::value_type;
  using difference_type = typename Cursor::difference_type;
  using reference = decltype(std::declval<Cursor const&>().read());
  using pointer =
      std::conditional_t<std::is_reference_v<reference>, std::add_pointer_t<reference>, reference>;
  using iterator_category = std::conditional_t<std::is_reference_v<reference>,
                                               std::forward_iterator_tag, std::input_iterator_tag>;

  reference operator*() const { return cursor_.read(); }
  pointer operator->() const {
    if constexpr (std::is_reference_v<reference>) {
      return std::addressof(cursor_.read());
    } else {
      return cursor_.read();
    }
  }

  Derived& operator++() {
    cursor_.next();
    return static_cast<Derived&>(*this);
  }
  // A copy at the old position, then steps.
  Derived operator++(int) {
    Derived before = static_cast<Derived const&>(*this);
    cursor_.next();
    return before;
  }

  // Equal when they stand at the same position (of the same owner, for a cursor that has one).
  friend bool operator==(Derived const& a, Derived const& b) { return a.cursor_.equals(b.cursor_); }

  // Where the cursor stands.
  decltype(auto) position() const { return cursor_.position(); }

 protected:
  // A singular iterator without a lock.
  IteratorFacade() = default;
  // At `cursor`, without a lock: for use under the caller's write lock.
  explicit IteratorFacade(Cursor cursor) : cursor_(std::move(cursor)) {}
  // At `cursor`, holding a new read lock on `projectMutex`'s lock (see
  // `ProjectReadLock::share`).
  IteratorFacade(Cursor cursor, std::weak_ptr<ThreadSafe const> const& projectMutex)
      : cursor_(std::move(cursor)), lock_(ProjectReadLock::share(projectMutex)) {}

 private:
  Cursor cursor_{};
  std::shared_ptr<ProjectReadLock const> lock_;
};

}  // namespace Orvanta::detail
