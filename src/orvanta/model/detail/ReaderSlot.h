#pragma once

#include <atomic>
#include <cstdint>

namespace Orvanta::detail {

// How one thread reads one project lock: the lock the slot is bound to and the number of read
// locks the thread holds through it. Only the thread that owns the slot binds it (while its
// count is 0) and takes read locks through it; a read lock may be released on any thread, and
// writers of the bound lock read the slot to learn whether readers are inside.
struct ReaderSlot {
  // The bound lock's address; with `kDying` added while that lock is being destroyed; 0 when
  // unbound.
  std::atomic<std::uintptr_t> lock{0};
  std::atomic<int> count{0};

  static constexpr std::uintptr_t kDying = 1;
};

}  // namespace Orvanta::detail
