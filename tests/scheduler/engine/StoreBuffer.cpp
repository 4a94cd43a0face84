/*
 * Keeps a thread's waiting stores in age order, so the front is the next to become visible and the
 * back the newest.
 */
#include "StoreBuffer.h"

#include <algorithm>

namespace Orvanta::testing {

StoreBuffer::Store StoreBuffer::popOldest() {
  // The buffer must not be empty, since `front` needs an element.
  Store const oldest = stores_.front();
  stores_.pop_front();
  return oldest;
}

bool StoreBuffer::holds(void const* word) const {
  return std::any_of(stores_.begin(), stores_.end(),
                     [word](Store const& store) { return store.word == word; });
}

std::optional<std::uint64_t> StoreBuffer::latest(SharedWord const& word) const {
  // Searched from the newest: after stores of 1 then 2 to one word, this finds 2.
  auto const own = std::find_if(stores_.rbegin(), stores_.rend(),
                                [&word](Store const& store) { return store.word == &word; });
  if (own == stores_.rend()) {
    return std::nullopt;
  }
  return own->value;
}

}  // namespace Orvanta::testing
