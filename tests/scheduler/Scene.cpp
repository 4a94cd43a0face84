#include "Scene.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "Scheduler.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/Sanitizers.h"

namespace Orvanta::testing {

namespace {

// The address-sanitized build, unoptimized and checking every access, takes some twenty-five
// times longer over each step of a run: there the scenes are explored within one deviation
// (within two, the largest takes over its suite's time). Other builds explore them within the
// bound each asks for.
constexpr int kMostDeviations = kAddressSanitizer ? 1 : 1'000;

}  // namespace

Scene::Scene(std::string name, std::vector<std::string> projects)
    : name_(std::move(name)), projects_(std::move(projects)) {}

Scene& Scene::thread(std::string name, std::function<void(SceneRun&)> body,
                     std::string const& after) {
  threadNames_.push_back(std::move(name));
  bodies_.push_back(std::move(body));
  after_.push_back(after);
  ownSystemThread_.push_back(false);
  return *this;
}

Scene& Scene::ownSystemThread(std::string const& thread) {
  auto const named = std::find(threadNames_.begin(), threadNames_.end(), thread);
  ownSystemThread_.at(static_cast<std::size_t>(named - threadNames_.begin())) = true;
  return *this;
}

bool Scene::explore(Exploration how) const {
  how.bound = std::min(how.bound, kMostDeviations);
  std::vector<bool> paths;
  if (how.processFences) {
    paths.push_back(true);
  }
  if (how.readModifyWrites) {
    paths.push_back(false);
  }
  // Each way readers count is explored in a child of its own, side by side on the processors
  // this process may use, from the one it runs on.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> processors;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) {
        processors.push_back(cpu);
      }
    }
  }
  if (processors.empty()) {
    processors.push_back(sched_getcpu());
  }
  auto const here = std::find(processors.begin(), processors.end(), sched_getcpu());
  std::rotate(processors.begin(), here == processors.end() ? processors.begin() : here,
              processors.end());
  std::vector<std::function<void(int)>> explorations;
  for (bool const fences : paths) {
    explorations.emplace_back([this, how, fences, &processors](int index) {
      exploreHere(how, fences, processors[static_cast<std::size_t>(index) % processors.size()]);
    });
  }
  bool const explored = allFinishWithin(how.limit, explorations);
  if (!explored) {
    std::fprintf(stderr, "scene \"%s\": a run failed, or the exploration took over %lld s\n",
                 name_.c_str(), static_cast<long long>(how.limit.count()));
  }
  return explored;
}

void Scene::exploreHere(Exploration how, bool fences, int processor) const {
  // One thread runs at a time: on one processor, handing over costs the least.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  sched_setaffinity(0, sizeof one, &one);
  SceneRun run(threadNames_, projects_);
  std::vector<Scheduler::ThreadSpec> threads;
  for (std::size_t i = 0; i < threadNames_.size(); ++i) {
    int after = -1;
    if (!after_[i].empty()) {
      after = static_cast<int>(std::find(threadNames_.begin(), threadNames_.end(), after_[i]) -
                               threadNames_.begin());
    }
    // A thread played in every run hands its record back as a thread's end does, and takes one
    // anew in the next run.
    threads.push_back({threadNames_[i], [&run, &body = bodies_[i]] { body(run); }, after,
                       ownSystemThread_[i], &detail::ReaderRecord::handBackAndStartOver});
  }
  // Which way readers count is chosen before a run and holds for all of it.
  Scheduler::instance().holdStill(detail::ReaderRegistry::processFences);
  Scheduler::Figures const figures = Scheduler::instance().explore(
      threads, {how.bound, how.spuriousWakeups}, run.properties(),
      [&] {
        detail::ReaderRegistry::processFences.store(fences);
        run.begin();
      },
      [&] { run.end(); });
  std::printf(
      "scene \"%s\", readers counting with %s: %lld schedules within %d deviation%s, %d steps "
      "at most, %.1f s\n",
      name_.c_str(), fences ? "plain stores" : "read-modify-writes", figures.schedules, how.bound,
      how.bound == 1 ? "" : "s", figures.longest, figures.seconds);
}

}  // namespace Orvanta::testing
