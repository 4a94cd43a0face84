/*
 * Sets up and tears down one run's projects and serves the scene's threads by name, passing waits
 * and failures to the scheduler. begin() fills four parallel vectors (locks, mutexes, weak
 * handles, owning references), whose index is a name's position in projectNames_, so it must run
 * before any lookup of a project, and end() once the threads are done. Flags and handed things sit
 * in plain containers without a lock, because the scheduler lets one scheduled thread run at a
 * time.
 */
#include "SceneRun.h"

#include <algorithm>
#include <utility>

#include "ScenicPart.h"
#include "ScenicProject.h"
#include "SharingProject.h"
#include "engine/CodePlace.h"
#include "engine/Scheduler.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"

// The registry is read and reset here between runs, when no scheduled thread runs, which the
// thread-safety analysis cannot know.
#if defined(__clang__)
#define ORVANTA_BETWEEN_RUNS __attribute__((no_thread_safety_analysis))
#else
#define ORVANTA_BETWEEN_RUNS
#endif

namespace Orvanta::testing {

using detail::ReaderRecord;
using detail::ReaderRegistry;

namespace {

int indexOf(std::vector<std::string> const& names, std::string const& name) {
  auto const found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) {
    // fail() ends the process, so an unknown name never yields the one-past-the-end index below.
    Scheduler::instance().fail("the scene names no \"" + name + "\"");
  }
  return static_cast<int>(found - names.begin());
}

// A new `T`, owned through `ThreadSafe::Deleter` when `throughDeleter`.
template <typename T, typename... Args>
std::shared_ptr<ThreadSafe const> make(bool throughDeleter, Args&&... args) {
  if (throughDeleter) {
    return makeThreadSafe<T>(std::forward<Args>(args)...);
  }
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace

SceneRun::SceneRun(std::vector<std::string> threads, std::vector<std::string> projects,
                   bool ownedThroughDeleter, std::map<std::string, std::string> parts)
    : threadNames_(std::move(threads)),
      projectNames_(std::move(projects)),
      ownedThroughDeleter_(ownedThroughDeleter),
      parts_(std::move(parts)) {}

ORVANTA_BETWEEN_RUNS void SceneRun::begin() {
  // Every run starts with no record, so that it runs the same way whatever the run before did.
  ReaderRegistry& registry = ReaderRegistry::instance();
  for (ReaderRecord* record : registry.records) {
    delete record;
  }
  registry.records.clear();
  // Flags left from the run before would let an await pass at once, and the vectors below are
  // filled with push_back, so they must start empty for their positions to match the names.
  flags_.clear();
  handed_.clear();
  projects_.clear();
  handles_.clear();
  mutexes_.clear();
  locks_.clear();
  std::vector<LockProperties::Lock> locks;
  // A project that is no part has a lock of its own for the properties; a part, made once its
  // project is, shares its project's.
  for (std::string const& name : projectNames_) {
    // With projects A, B and C, where B is a part of A, this loop gives locks_ = {0, -1, 1}; the
    // -1 marks a part, and the last loop turns it into A's 0, giving {0, 0, 1}.
    if (parts_.count(name) == 0) {
      locks_.push_back(static_cast<int>(locks.size()));
      locks.push_back({name, nullptr, ownedThroughDeleter_});
    } else {
      locks_.push_back(-1);
    }
  }
  for (std::size_t i = 0; i < projectNames_.size(); ++i) {
    std::shared_ptr<ThreadSafe const> project;
    if (locks_[i] >= 0) {
      bool const shares = std::any_of(parts_.begin(), parts_.end(), [&](auto const& part) {
        return part.second == projectNames_[i];
      });
      project = shares ? make<SharingProject>(ownedThroughDeleter_, properties_, locks_[i])
                       : make<ScenicProject>(ownedThroughDeleter_, properties_, locks_[i]);
      // The entry was made with a null mutex because the project did not exist yet; locks_[i] is
      // its position in `locks`.
      locks[locks_[i]].mutex = project->mutex();
    }
    // A part gets null placeholders here, which keep the later positions aligned until the next
    // loop replaces them.
    mutexes_.push_back(project != nullptr ? project->mutex() : nullptr);
    // The weak handle is taken before the move below empties `project`.
    handles_.push_back(project);
    projects_.push_back(std::move(project));
  }
  // A second pass, so that a part may be listed before its project: by now every name that is no
  // part has its lock number and handle.
  for (std::size_t i = 0; i < projectNames_.size(); ++i) {
    if (locks_[i] < 0) {
      int const owner = projectIndex(parts_.at(projectNames_[i]));
      locks_[i] = locks_[owner];
      std::shared_ptr<ThreadSafe const> part =
          make<ScenicPart>(ownedThroughDeleter_, handles_[owner]);
      mutexes_[i] = part->mutex();
      handles_[i] = part;
      projects_[i] = std::move(part);
    }
  }
  // Comes last, since `locks` must carry the finished mutex pointers. The callback captures `this`
  // and hashes the reference counts in order: counts 1 and 2 give 1000005, 2 and 1 give 2000007.
  // Reading them through weak handles leaves the counts as they are.
  properties_.begin(threadNames_, std::move(locks), [this] {
    std::uint64_t fingerprint = 0;
    for (auto const& handle : handles_) {
      fingerprint = fingerprint * 1000003 + static_cast<std::uint64_t>(handle.use_count());
    }
    return fingerprint;
  });
}

ORVANTA_BETWEEN_RUNS void SceneRun::end() {
  // References go before the checks, so that what the projects' deaths do to the registry is seen
  // by them. The weak handles stay, and count zero for a dead project.
  handed_.clear();
  projects_.clear();
  ReaderRegistry& registry = ReaderRegistry::instance();
  for (ReaderRecord const* record : registry.records) {
    check(!record->holdsReads(), "every read lock was released");
  }
  check(registry.deaths == nullptr, "no project's death waits once every read has ended");
  check(ReaderRegistry::waiting.load() == 0, "no thread is counted waiting");
}

std::weak_ptr<ThreadSafe const> SceneRun::project(std::string const& name) const {
  return handles_[projectIndex(name)];
}

ReadWriteMutex& SceneRun::mutex(std::string const& name) const {
  // A raw pointer that keeps nothing alive: it must not be used once the project's lock has died,
  // as it may after takeOver() or end().
  return *mutexes_[projectIndex(name)];
}

std::shared_ptr<ThreadSafe const> SceneRun::takeOver(std::string const& name) {
  // The move leaves null in the slot, so a second call for the same project in a run returns null.
  return std::move(projects_[projectIndex(name)]);
}

int SceneRun::thread(std::string const& name) const {
  return indexOf(threadNames_, name);
}

int SceneRun::lock(std::string const& name) const {
  return locks_[projectIndex(name)];
}

int SceneRun::projectIndex(std::string const& name) const {
  return indexOf(projectNames_, name);
}

void SceneRun::raise(std::string const& flag) {
  flags_.insert(flag);
}

void SceneRun::await(std::string const& flag, CodePlace where) {
  // The scheduler asks the condition again whenever it looks for threads that can go on. A flag
  // stays raised until the next begin(), so one raised earlier lets the caller through.
  Scheduler::instance().await([this, flag] { return flags_.count(flag) > 0; }, "\"" + flag + "\"",
                              where);
}

void SceneRun::awaitThat(std::function<bool()> condition, std::string what, CodePlace where) {
  Scheduler::instance().await(std::move(condition), std::move(what), where);
}

void SceneRun::awaitWriterWaiting(std::string const& writer, std::string const& project,
                                  CodePlace where) {
  int const thread = this->thread(writer);
  int const lock = this->lock(project);
  // The writer may get the lock without sleeping, or finish before this thread is looked at again;
  // testing the waiting state alone could then block this thread for good.
  Scheduler::instance().await(
      [this, thread, lock] {
        return properties_.waitsToWrite(thread, lock) || properties_.writes(thread, lock) ||
               properties_.wrote(thread, lock);
      },
      writer + " waiting to write " + project + ", writing it, or done", where);
}

void SceneRun::awaitWriterAsking(std::string const& writer, std::string const& project,
                                 CodePlace where) {
  int const thread = this->thread(writer);
  int const lock = this->lock(project);
  Scheduler::instance().await(
      [this, thread, lock] {
        return properties_.asksToWrite(thread, lock) || properties_.writes(thread, lock) ||
               properties_.wrote(thread, lock);
      },
      writer + " asking to write " + project + ", writing it, or done", where);
}

bool SceneRun::sleeps(std::string const& thread) const {
  return Scheduler::instance().sleeps(this->thread(thread));
}

void SceneRun::hand(std::string const& name, std::shared_ptr<void> thing) {
  // A second thing under the same name replaces the first, and drops its reference.
  handed_[name] = std::move(thing);
}

// Does not wait: the thing must have been handed over already, so a taker that may come first
// awaits a flag before it. Each thing can be taken once, as its entry is erased.
std::shared_ptr<void> SceneRun::takeHanded(std::string const& name) {
  auto const found = handed_.find(name);
  if (found == handed_.end()) {
    Scheduler::instance().fail("nothing was handed over as \"" + name + "\"");
  }
  std::shared_ptr<void> thing = std::move(found->second);
  handed_.erase(found);
  return thing;
}

void SceneRun::check(bool holds, std::string const& what) {
  if (!holds) {
    Scheduler::instance().fail("the scene's check failed: " + what);
  }
}

}  // namespace Orvanta::testing
