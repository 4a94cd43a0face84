#pragma once

#include <chrono>
#include <functional>

namespace Orvanta::testing {

// Runs `scene` in a child process and waits for it at most `bound`: true when the scene returns
// in time without a failed expectation; false when it fails, crashes or is still running then,
// and the child is killed. For scenes of threads that, were the lock wrong, would deadlock
// beyond anyone's release: the test fails instead of hanging. Call it while the test runs no
// other thread.
[[nodiscard]] bool finishesWithin(std::chrono::milliseconds bound,
                                  std::function<void()> const& scene);

}  // namespace Orvanta::testing
