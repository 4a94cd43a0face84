#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SceneRun.h"
#include "engine/Scheduler.h"

namespace Orvanta::testing {

// A few threads that use the project lock on a few projects, whose schedules the `Scheduler`
// explores, the `LockProperties` checking every step:
//
//   Scene scene("a writer and a reader", {"P"});
//   scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
//   scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
//   EXPECT_TRUE(scene.explore({.bound = 2}));
class Scene {
 public:
  struct Exploration {
    int bound = 2;  // deviations per schedule (see `Scheduler`)
    // The bound in the address-sanitized build, unoptimized and checking every access, where a
    // step costs some twenty-five times more: at most one, and none for the largest scenes.
    int sanitizedBound = 1;
    bool spuriousWakeups = false;
    // The ways readers count their reads, explored side by side: with plain stores while
    // writers fence every thread, and with read-modify-writes where the kernel refuses that
    // fence.
    bool processFences = true;
    bool readModifyWrites = true;
    // How long the exploration may take before it counts as failed; ORVANTA_SCENE_SECONDS in the
    // environment replaces it for every scene (for a search without the reduction, or a debugger).
    std::chrono::seconds limit{240};
    // Whether schedules that only reorder commuting steps are left out (see `Scheduler`).
    // ORVANTA_REDUCTION=off in the environment turns it off for every scene.
    bool reduction = true;
    // Whether the scene's projects are owned through `ThreadSafe::Deleter`, as the library's
    // are: a project whose last owner goes on a thread that reads its lock dies only once that
    // thread's last read of it ends (`LockProperties`' noDeathUnderOwnRead).
    bool ownedThroughDeleter = false;
  };

  Scene(std::string name, std::vector<std::string> projects);

  // Adds a thread, started with the run or, when `after` names another, once that one has
  // ended (and may then have its id).
  //
  // One system thread plays the thread in every run of the exploration, running `body` again
  // for each: the thread ends as its body returns, handing its record back as a thread's end
  // does, and starts the next run as a new thread would. Other thread-local objects live on
  // from run to run.
  Scene& thread(std::string name, std::function<void(SceneRun&)> body,
                std::string const& after = {});
  // Gives `thread` a system thread of its own in each run, which ends with it: for a scene that
  // checks what the thread's end does, where its thread-local objects end after it handed its
  // record back. A thread that starts after another, and the one it starts after, always have
  // their own.
  Scene& ownSystemThread(std::string const& thread);
  // Makes `part`, one of the scene's projects, a part of `project`, another, that answers its
  // lock, as the library's projects share theirs with such parts: `project` owns its lock through
  // a shared pointer, shares it and retires its reads first thing as it dies (`SharingProject`),
  // and `part` keeps the lock alive (`ScenicPart`), which then dies with the last of the two. The
  // properties take both for one lock, named after `project`.
  Scene& part(std::string const& part, std::string const& project);

  // Explores every schedule within `how`, each way readers count in a child process of its
  // own, printing the figures of each exploration or the schedule of a run that failed: true
  // when none failed. The environment's ORVANTA_SCENE_BOUND, when set, is the bound instead,
  // in the sanitized build too, with no time limit. With ORVANTA_SCHEDULE=<key> in the
  // environment (the key a failed run prints), runs that one schedule instead, in the calling
  // process, where a debugger can follow it, its threads played as in the exploration: true
  // when it did not fail. A key of another scene (the key carries a mark of its scene and way)
  // runs nothing here and answers false, so that of a test's scenes only the key's runs it.
  [[nodiscard]] bool explore(Exploration how) const;

  // Explores each way readers count twice, in a child process of its own, with the reduction
  // and without: true when both reach the same behaviours (each thread's values read), the full
  // search in more schedules, and neither fails.
  [[nodiscard]] bool reductionKeepsBehaviours(Exploration how) const;

 private:
  // Explores one way readers count; or, with a `key`, runs the schedule it names.
  Scheduler::Figures exploreHere(Exploration how, bool fences, std::string const& key = {}) const;
  // The ways readers count that `how` explores, and each one's processor.
  std::vector<std::function<void(int)>> inChildren(
      Exploration how, std::function<void(Exploration, bool)> const& explore) const;

  std::string name_;
  std::vector<std::string> projects_;
  std::vector<std::string> threadNames_;
  std::vector<std::function<void(SceneRun&)>> bodies_;
  std::vector<std::string> after_;
  std::vector<bool> ownSystemThread_;
  std::map<std::string, std::string> parts_;  // each part's project
};

}  // namespace Orvanta::testing
