#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace Orvanta::testing {

// What a child process printed, and whether it ended well.
struct Ended {
  std::string output;
  bool passed;
};

// Runs `body` in a child process, where a failed run may end the process (the scheduler does)
// and the scheduler's threads are the only ones: answers what the child printed, standard output
// and error together, and whether it returned without a failed expectation of its own. A child
// still running after `limit` (a run that never ends, or an exploration far larger than meant) is
// stopped, and what it printed ends with a line that says so. Call it while the test runs no
// other thread.
Ended inChild(std::chrono::milliseconds limit, std::function<void()> const& body);

}  // namespace Orvanta::testing
