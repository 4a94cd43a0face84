#pragma once

#include <cstdint>

namespace Orvanta::detail {

// The number of the calling thread, which no other thread of the process ever gets: unlike a
// `std::thread::id`, which a new thread may get as soon as the thread that had it has ended, it
// tells a thread apart from every thread that ran before. It stays the thread's own while its
// thread-local objects end. The project lock names its writer and its listed readers by it.
struct ThreadSerial {
  static std::uint64_t current();
#if defined(ORVANTA_LOCK_SCHEDULED)
  // The word serials are taken from, which a scheduled scene tells apart from other words.
  static void const* counter();
#endif
};

}  // namespace Orvanta::detail
