#include "support/threads/FinishesWithin.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/threads/Sanitizers.h"

namespace Orvanta::testing {

namespace {

// Threads that ThreadSanitizer runs for itself (one, started once the program has made a thread),
// which it makes safe to fork beside.
constexpr int kSanitizerThreads = kThreadSanitizer ? 1 : 0;

// The threads of this process, as the kernel lists them.
int threadsRunning() {
  int threads = 0;
  for ([[maybe_unused]] auto const& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ++threads;
  }
  return threads;
}

}  // namespace

bool finishesWithin(std::chrono::milliseconds bound, std::function<void()> const& scene) {
  // The child has only the calling thread: a lock another thread held at the fork stays held
  // there for ever.
  if (int const threads = threadsRunning(); threads > 1 + kSanitizerThreads) {
    ADD_FAILURE() << "finishesWithin runs while " << threads - 1 << " other threads run";
    return false;
  }
  // What the caller has printed and not yet written out is not the child's to write again.
  std::fflush(stdout);
  std::fflush(stderr);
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
