#include "Scene.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScheduledAtomic.h"
#include "engine/ScheduleKey.h"
#include "engine/Scheduler.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/Sanitizers.h"

namespace Orvanta::testing {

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

Scene& Scene::part(std::string const& part, std::string const& project) {
  parts_[part] = project;
  return *this;
}

namespace {

char const* wayOf(bool fences) {
  return fences ? "readers counting with plain stores" : "readers counting with read-modify-writes";
}

// What a printed schedule says the exploration of `scene` runs, which its keys carry a mark of.
std::string whatOf(std::string const& scene, bool fences) {
  return "scene \"" + scene + "\", " + wayOf(fences);
}

// A processor of its own for each exploration side by side: those this process may use, from
// the one it runs on.
std::vector<int> processorsToUse() {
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
  return processors;
}

// One thread runs at a time: on one processor, handing over costs the least.
void runOn(int processor) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  sched_setaffinity(0, sizeof one, &one);
}

// The bound `how` is explored within in this build.
int boundHere(Scene::Exploration const& how) {
  return kAddressSanitizer ? std::min({how.bound, how.sanitizedBound, 1}) : how.bound;
}

}  // namespace

bool Scene::explore(Exploration how) const {
  // Set, the bound every scene is explored within, in every build, with no time limit that
  // counts.
  if (char const* const bound = std::getenv("ORVANTA_SCENE_BOUND")) {
    how.bound = std::atoi(bound);
    how.limit = std::chrono::hours(24);
  } else {
    how.bound = boundHere(how);
  }
  if (char const* const off = std::getenv("ORVANTA_REDUCTION");
      off != nullptr && std::string_view(off) == "off") {
    how.reduction = false;
  }
  if (char const* const seconds = std::getenv("ORVANTA_SCENE_SECONDS"); seconds != nullptr) {
    how.limit = std::chrono::seconds(std::atoi(seconds));
  }
  if (char const* const key = std::getenv("ORVANTA_SCHEDULE"); key != nullptr && *key != '\0') {
    // The key's first letter names the way readers count: f, with plain stores and fences; r,
    // with read-modify-writes. The rest carries a mark of the scene: of a test's scenes, only
    // the one it names runs it.
    bool const fences = key[0] == 'f';
    if ((key[0] != 'f' && key[0] != 'r') || (fences ? !how.processFences : !how.readModifyWrites) ||
        !ScheduleKey::of(key + 1, whatOf(name_, fences))) {
      std::printf("scene \"%s\" explores no schedule ORVANTA_SCHEDULE=%s names\n", name_.c_str(),
                  key);
      return false;
    }
    exploreHere(how, fences, key + 1);
    std::printf("scene \"%s\", %s: the schedule ORVANTA_SCHEDULE=%s ran without failing\n",
                name_.c_str(), wayOf(fences), key);
    return true;
  }
  auto const exploreWay = [this](Exploration how, bool fences) {
    Scheduler::Figures const figures = exploreHere(how, fences);
    std::printf(
        "scene \"%s\", %s: %lld schedules within %d deviation%s%s, %zu behaviours, %d steps at "
        "most, %.1f s\n",
        name_.c_str(), wayOf(fences), figures.schedules, how.bound, how.bound == 1 ? "" : "s",
        how.reduction ? "" : " (no reduction)", figures.behaviours.size(), figures.longest,
        figures.seconds);
  };
  auto const began = std::chrono::steady_clock::now();
  bool const explored = allFinishWithin(how.limit, inChildren(how, exploreWay));
  if (!explored) {
    // A child that ran out of time was stopped at the limit; one that failed ended before it.
    if (std::chrono::steady_clock::now() - began >= how.limit) {
      std::fprintf(stderr, "scene \"%s\": the exploration took over %lld s\n", name_.c_str(),
                   static_cast<long long>(how.limit.count()));
    } else {
      std::fprintf(stderr, "scene \"%s\": a run failed\n", name_.c_str());
    }
  }
  return explored;
}

bool Scene::reductionKeepsBehaviours(Exploration how) const {
  how.bound = boundHere(how);
  auto const compare = [this](Exploration how, bool fences) {
    how.reduction = true;
    Scheduler::Figures const reduced = exploreHere(how, fences);
    how.reduction = false;
    Scheduler::Figures const full = exploreHere(how, fences);
    std::printf(
        "scene \"%s\", %s, within %d deviation%s: %lld schedules reach %zu behaviours, %lld "
        "without the reduction %zu\n",
        name_.c_str(), wayOf(fences), how.bound, how.bound == 1 ? "" : "s", reduced.schedules,
        reduced.behaviours.size(), full.schedules, full.behaviours.size());
    EXPECT_EQ(reduced.behaviours, full.behaviours) << name_ << ", " << wayOf(fences);
    // Where the full search runs no more schedules, the check compares the reduction with
    // itself: the scenes it is asked of have reorderings to leave out.
    EXPECT_LT(reduced.schedules, full.schedules) << name_ << ", " << wayOf(fences);
  };
  return allFinishWithin(how.limit, inChildren(how, compare));
}

std::vector<std::function<void(int)>> Scene::inChildren(
    Exploration how, std::function<void(Exploration, bool)> const& explore) const {
  std::vector<bool> paths;
  if (how.processFences) {
    paths.push_back(true);
  }
  if (how.readModifyWrites) {
    paths.push_back(false);
  }
  std::vector<int> const processors = processorsToUse();
  std::vector<std::function<void(int)>> explorations;
  for (bool const fences : paths) {
    explorations.emplace_back([how, fences, processors, explore](int index) {
      runOn(processors[static_cast<std::size_t>(index) % processors.size()]);
      explore(how, fences);
    });
  }
  return explorations;
}

Scheduler::Figures Scene::exploreHere(Exploration how, bool fences, std::string const& key) const {
  SceneRun run(threadNames_, projects_, how.ownedThroughDeleter, parts_);
  std::vector<Scheduler::ThreadPlan> threads;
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
  Scheduler& scheduler = Scheduler::instance();
  holdStill(detail::ReaderRegistry::processFences);
  Scheduler::Limits const limits{how.bound, how.spuriousWakeups, how.reduction,
                                 whatOf(name_, fences), fences ? "f" : "r"};
  auto const prepare = [&] {
    detail::ReaderRegistry::processFences.store(fences);
    run.begin();
  };
  auto const finish = [&] { run.end(); };
  if (!key.empty()) {
    return scheduler.replay(key, threads, limits, run.properties(), prepare, finish);
  }
  return scheduler.explore(threads, limits, run.properties(), prepare, finish);
}

}  // namespace Orvanta::testing
