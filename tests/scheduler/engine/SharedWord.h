#pragma once

#include <cstdint>

namespace Orvanta::testing {

// A word that scheduled threads share: the value every thread reads once the stores before it
// have become visible, kept to the width of the word (`mask`). A store not yet visible waits in
// its thread's `StoreBuffer`, not here.
struct SharedWord {
  std::uint64_t memory;
  std::uint64_t mask;
};

}  // namespace Orvanta::testing
