#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LockProperties.h"
#include "engine/CodePlace.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// One run of a scene, as its threads see it: the scene's projects, made anew for the run, the
// properties that watch them, the scene's flags, and what threads hand each other.
class SceneRun {
 public:
  // With `ownedThroughDeleter`, the projects are owned through `ThreadSafe::Deleter`. `parts`
  // names, of `projects`, those that are parts of another sharing its lock (`Scene::part`),
  // each with its project.
  SceneRun(std::vector<std::string> threads, std::vector<std::string> projects,
           bool ownedThroughDeleter = false, std::map<std::string, std::string> parts = {});

  // Makes the projects and starts the properties' watch.
  void begin();
  // Lets go of what the scene still holds (the projects' locks die then) and fails the run
  // when a read lock was never released, a writer is still counted waiting or a project's
  // death still waits for reads.
  void end();

  // The project named `name`, as a model object holds it.
  std::weak_ptr<ThreadSafe const> project(std::string const& name) const;
  ReadWriteMutex& mutex(std::string const& name) const;
  // Takes over the scene's own reference to the project: the calling thread's is then its last
  // owner, and the lock dies where the thread lets go of it.
  std::shared_ptr<ThreadSafe const> takeOver(std::string const& name);

  int thread(std::string const& name) const;
  // The lock of the project named `name` for the properties: a part's is its project's.
  int lock(std::string const& name) const;
  LockProperties& properties() { return properties_; }

  // The scene's flags: a thread raises one, others await it.
  void raise(std::string const& flag);
  void await(std::string const& flag, CodePlace where = {});
  // Awaits that `condition` holds, which `what` names in a printed schedule.
  void awaitThat(std::function<bool()> condition, std::string what, CodePlace where = {});
  bool raised(std::string const& flag) const { return flags_.count(flag) > 0; }
  // Awaits that `writer` sleeps in its request for `project`'s write lock, holds it, or has held
  // it and let it go.
  void awaitWriterWaiting(std::string const& writer, std::string const& project,
                          CodePlace where = {});
  // The same from the moment `writer` asks, before it may count itself waiting.
  void awaitWriterAsking(std::string const& writer, std::string const& project,
                         CodePlace where = {});
  // Whether `thread` sleeps on a condition, with no notification on its way.
  bool sleeps(std::string const& thread) const;

  // Hands `thing` to whichever thread takes it under `name` (or to the run's end).
  void hand(std::string const& name, std::shared_ptr<void> thing);
  template <typename T>
  std::shared_ptr<T> take(std::string const& name) {
    return std::static_pointer_cast<T>(takeHanded(name));
  }

  // Fails the run, printing its schedule, unless `holds`.
  void check(bool holds, std::string const& what);

 private:
  std::shared_ptr<void> takeHanded(std::string const& name);
  // The position of the project named `name` among the scene's.
  int projectIndex(std::string const& name) const;

  std::vector<std::string> threadNames_;
  std::vector<std::string> projectNames_;
  bool ownedThroughDeleter_;
  std::map<std::string, std::string> parts_;
  std::vector<int> locks_;  // each project's lock for the properties
  LockProperties properties_;
  std::vector<std::shared_ptr<ThreadSafe const>> projects_;
  std::vector<std::weak_ptr<ThreadSafe const>> handles_;
  std::vector<ReadWriteMutex*> mutexes_;
  std::set<std::string> flags_;
  std::map<std::string, std::shared_ptr<void>> handed_;
};

}  // namespace Orvanta::testing
