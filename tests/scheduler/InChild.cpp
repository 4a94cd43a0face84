/*
 * Forks to run a body in isolation, with both output streams sent to a temporary file that the
 * parent reads back once the child has ended. The exit status carries the verdict, and a timer
 * signal enforces the limit.
 */
#include "InChild.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace Orvanta::testing {

namespace {

// The failures the running test has reported: a child's own are those it adds.
int failuresSoFar() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

}  // namespace

Ended inChild(std::chrono::milliseconds limit, std::function<void()> const& body) {
  int const failures = failuresSoFar();
  // Otherwise the child would inherit buffered text and write it into its own output.
  std::fflush(stdout);
  std::fflush(stderr);
  std::FILE* const output = std::tmpfile();
  if (output == nullptr) {
    return {"no file for the child's output", false};
  }
  pid_t const child = fork();
  if (child == 0) {
    dup2(fileno(output), STDOUT_FILENO);
    dup2(fileno(output), STDERR_FILENO);
    // The kernel ends the child at the limit: SIGALRM, which nothing here handles.
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(limit.count() / 1000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(limit.count() % 1000 * 1000);
    // A zero value would disarm the timer, so a limit of 0 ms becomes one microsecond.
    if (limit.count() <= 0) {
      timer.it_value.tv_usec = 1;
    }
    setitimer(ITIMER_REAL, &timer, nullptr);
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(failuresSoFar() > failures ? 1 : 0);
  }
  int status = 0;
  // A failed fork skips the wait and is reported as not passed.
  bool const waited = child > 0 && waitpid(child, &status, 0) == child;
  std::string text;
  // Parent and child share one file offset, which the child's writes have moved.
  std::rewind(output);
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, output)) > 0;) {
    text.append(buffer, read);
  }
  std::fclose(output);
  if (waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    text += "the child was stopped at its limit of " + std::to_string(limit.count()) + " ms\n";
  }
  return {text, waited && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

}  // namespace Orvanta::testing
