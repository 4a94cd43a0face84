#pragma once

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "orvanta/model/ReadWriteMutex.h"
#include "support/threads/Signal.h"

namespace Orvanta::testing {

// What `read()` returns in each of `readers` threads, which all take `mutex`'s read lock and
// read once the last has been started, so that their reads overlap. Each waits boundedly for
// the start; a wait that runs out fails the test.
//
//   for (Listing const& seen : readTogether(*project->mutex(), 8, [&] { return listingOf(*track);
//   }))
template <typename Read>
std::vector<std::invoke_result_t<Read const&>> readTogether(ReadWriteMutex& mutex, int readers,
                                                            Read const& read) {
  Signal go;
  std::vector<std::invoke_result_t<Read const&>> seen(readers);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < readers; ++i) {
      threads.emplace_back([&, i] {
        ReadWriteMutex::ScopedReadLock lock(mutex);
        EXPECT_TRUE(go.wait());
        seen[i] = read();
      });
    }
    go.set();
  }
  return seen;
}

}  // namespace Orvanta::testing
