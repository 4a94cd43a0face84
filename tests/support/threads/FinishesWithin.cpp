#include "support/threads/FinishesWithin.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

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
  return allFinishWithin(bound, {[&scene](int) { scene(); }});
}

bool allFinishWithin(std::chrono::milliseconds bound,
                     std::vector<std::function<void(int index)>> const& scenes) {
  // A child has only the calling thread: a lock another thread held at the fork stays held
  // there for ever. A thread just joined may still be listed a moment while the kernel reaps it.
  auto const alone = [] { return threadsRunning() <= 1 + kSanitizerThreads; };
  for (auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
       !alone() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (int const threads = threadsRunning(); threads > 1 + kSanitizerThreads) {
    ADD_FAILURE() << "finishesWithin runs while " << threads - 1 << " other threads run";
    return false;
  }
  // What the caller has printed and not yet written out is not the children's to write again.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Child {
    pid_t pid = -1;
    std::FILE* output = nullptr;  // what it prints, kept until it ends
    bool finished = false;
  };
  std::vector<Child> children(scenes.size());
  bool all = true;
  for (std::size_t i = 0; i < scenes.size() && all; ++i) {
    Child& child = children[i];
    child.output = std::tmpfile();
    child.pid = child.output != nullptr ? fork() : -1;
    if (child.pid < 0) {
      ADD_FAILURE() << "no child process for scene " << i;
      all = false;
    } else if (child.pid == 0) {
      dup2(fileno(child.output), STDOUT_FILENO);
      dup2(fileno(child.output), STDERR_FILENO);
      scenes[i](static_cast<int>(i));
      std::fflush(stdout);
      std::fflush(stderr);
      // Neither the test program's exit handlers nor its report run twice.
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
  }
  auto const deadline = std::chrono::steady_clock::now() + bound;
  auto const running = [&] {
    return std::any_of(children.begin(), children.end(),
                       [](Child const& child) { return child.pid > 0 && !child.finished; });
  };
  while (running()) {
    // Once one scene has failed, the others need not go on.
    bool const late = !all || std::chrono::steady_clock::now() > deadline;
    for (Child& child : children) {
      if (child.pid <= 0 || child.finished) {
        continue;
      }
      int status = 0;
      pid_t ended = waitpid(child.pid, &status, WNOHANG);
      if (ended == 0 && late) {
        kill(child.pid, SIGKILL);
        ended = waitpid(child.pid, &status, 0);
        status = -1;
      }
      if (ended != 0) {
        child.finished = true;
        all = all && ended == child.pid && status >= 0 && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (Child& child : children) {
    if (child.output == nullptr) {
      continue;
    }
    std::rewind(child.output);
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, child.output)) > 0;) {
      std::fwrite(buffer, 1, read, stdout);
    }
    std::fclose(child.output);
  }
  std::fflush(stdout);
  return all;
}

}  // namespace Orvanta::testing
