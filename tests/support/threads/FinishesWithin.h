#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace Orvanta::testing {

// Runs `scene` in a child process and waits for it at most `bound`: true when the scene returns
// in time without a failed expectation; false when it fails, crashes or is still running then,
// and the child is killed. For scenes of threads that, were the lock wrong, would deadlock
// beyond anyone's release: the test fails instead of hanging. Call it while the test runs no
// other thread. What the child prints is written out, to standard output, once it has ended.
[[nodiscard]] bool finishesWithin(std::chrono::milliseconds bound,
                                  std::function<void()> const& scene);

// As `finishesWithin`, for scenes run side by side, each in a child process of its own (the
// `index`-th given its index): true when every one returns in time without a failed
// expectation. Once one has failed, the others are stopped. What each child printed is written
// out whole, in the scenes' order.
[[nodiscard]] bool allFinishWithin(std::chrono::milliseconds bound,
                                   std::vector<std::function<void(int index)>> const& scenes);

}  // namespace Orvanta::testing
