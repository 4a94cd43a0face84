// A project kept in a static of the host, made before the program's first read, dies as the
// program exits after every static made later: after the project lock's registry too, which the
// first read makes, were that registry destroyed at exit. It never is, so the lock that dies then
// still finds the registry whole.
//
// The test runs this program again as the scene, a process of its own that reads the project on
// two threads and writes it, then returns from main: a touch of the registry once destroyed shows
// as a sanitizer's report in the sanitized builds, and as a crash or nothing elsewhere.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "orvanta/model/ProjectReadLock.h"
#include "support/project/FakeProject.h"

extern char** environ;

namespace Orvanta::testing {
namespace {

// The argument that runs this program as the scene.
constexpr char const* kScene = "--static-project-scene";

int staticProjectScene() {
  // Made before the first read makes the lock's registry, so destroyed after it at exit.
  static std::shared_ptr<FakeProject> const project = std::make_shared<FakeProject>();
  { ProjectReadLock const read(project); }
  std::jthread([] { ProjectReadLock const read(project); }).join();
  ReadWriteMutex::ScopedWriteLock const write(*project->mutex());
  return 0;
}

// How a child process ended, as its status tells.
std::string describeEnd(int status) {
  if (WIFEXITED(status)) {
    return "exited with " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return std::string("killed by ") + strsignal(WTERMSIG(status));
  }
  return "ended otherwise";
}

TEST(StaticProject, AProjectInAStaticDiesAtExitAfterTheLocksRegistryWithoutATrace) {
  int out[2];
  ASSERT_EQ(pipe(out), 0) << std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string program = "/proc/self/exe";
  std::string scene = kScene;
  char* arguments[] = {program.data(), scene.data(), nullptr};
  pid_t child = -1;
  int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  ASSERT_EQ(spawned, 0) << std::strerror(spawned);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno != EINTR) {
      break;
    }
    output.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(describeEnd(status), "exited with 0");
  EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace Orvanta::testing

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == Orvanta::testing::kScene) {
    return Orvanta::testing::staticProjectScene();
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
