#include "support/threads/FinishesWithin.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace Orvanta::testing {

bool finishesWithin(std::chrono::milliseconds bound, std::function<void()> const& scene) {
  pid_t const child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (child == 0) {
    scene();
    // Neither the test program's exit handlers nor its report run twice.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  auto const deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  for (;;) {
    pid_t const ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (ended < 0 || std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace Orvanta::testing
