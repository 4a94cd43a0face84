#pragma once

#include <memory>

namespace Orvanta::detail {

// Whether `a` and `b` point into one owner, alive or gone, or are both empty: the same project,
// known without touching its reference count. An empty pointer is never the same as one whose
// project has gone.
template <typename T, typename U>
bool sameOwner(std::weak_ptr<T> const& a, std::weak_ptr<U> const& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace Orvanta::detail
