#include "Scene.h"

#include <sched.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>
#include <utility>

#include "Scheduler.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"

namespace Orvanta::testing {

namespace {

// A sanitizer makes every thread some fifteen times dearer to start and end (it maps and unmaps
// memory of its own for each), and every run starts and ends each thread of its scene: there the
// scenes are explored within one deviation. The optimized build explores them within the bound
// each asks for.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMostDeviations = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kMostDeviations = 1;
#else
constexpr int kMostDeviations = 1'000;
#endif
#else
constexpr int kMostDeviations = 1'000;
#endif

}  // namespace

Scene::Scene(std::string name, std::vector<std::string> projects)
    : name_(std::move(name)), projects_(std::move(projects)) {}

Scene& Scene::thread(std::string name, std::function<void(SceneRun&)> body,
                     std::string const& after) {
  threadNames_.push_back(std::move(name));
  bodies_.push_back(std::move(body));
  after_.push_back(after);
  return *this;
}

bool Scene::explore(Exploration how) const {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t const child = fork();
  if (child < 0) {
    std::perror("fork");
    return false;
  }
  if (child == 0) {
    exploreHere(how);
    std::fflush(stdout);
    _exit(0);
  }
  auto const deadline = std::chrono::steady_clock::now() + how.limit;
  int status = 0;
  for (;;) {
    pid_t const ended = waitpid(child, &status, WNOHANG);
    if (ended == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (ended < 0 || std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::fprintf(stderr, "scene \"%s\": not explored within %lld s\n", name_.c_str(),
                   static_cast<long long>(how.limit.count()));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Scene::exploreHere(Exploration how) const {
  how.bound = std::min(how.bound, kMostDeviations);
  // One thread runs at a time: on one processor, handing over costs the least.
  cpu_set_t processor;
  CPU_ZERO(&processor);
  CPU_SET(sched_getcpu(), &processor);
  sched_setaffinity(0, sizeof processor, &processor);
  SceneRun run(threadNames_, projects_);
  std::vector<Scheduler::ThreadSpec> threads;
  for (std::size_t i = 0; i < threadNames_.size(); ++i) {
    int after = -1;
    if (!after_[i].empty()) {
      after = static_cast<int>(std::find(threadNames_.begin(), threadNames_.end(), after_[i]) -
                               threadNames_.begin());
    }
    threads.push_back({threadNames_[i], [&run, &body = bodies_[i]] { body(run); }, after});
  }
  // Which way readers count is chosen before a run and holds for all of it.
  Scheduler::instance().holdStill(detail::ReaderRegistry::processFences);
  std::vector<bool> paths;
  if (how.processFences) {
    paths.push_back(true);
  }
  if (how.readModifyWrites) {
    paths.push_back(false);
  }
  for (bool const fences : paths) {
    Scheduler::Figures const figures = Scheduler::instance().explore(
        threads, {how.bound, how.spuriousWakeups}, run.properties(),
        [&] {
          detail::ReaderRegistry::processFences.store(fences);
          run.begin();
        },
        [&] { run.end(); });
    std::printf(
        "scene \"%s\", readers counting with %s: %lld schedules within %d deviation%s, %d "
        "steps at most, %.1f s\n",
        name_.c_str(), fences ? "plain stores" : "read-modify-writes", figures.schedules, how.bound,
        how.bound == 1 ? "" : "s", figures.longest, figures.seconds);
  }
}

}  // namespace Orvanta::testing
