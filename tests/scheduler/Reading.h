#pragma once

#include <memory>
#include <string>
#include <variant>

#include "SceneRun.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta::testing {

// A read of a scene's project, which the run's properties watch: the taking thread reads from
// the making to the end, on whichever thread that comes (a shared read may be handed over with
// `SceneRun::hand`).
class Reading {
 public:
  enum Way {
    kGuard,       // a guard (`ProjectReadLock`), as model objects read
    kLockItself,  // a read lock of the project's lock itself (`ReadWriteMutex::ScopedReadLock`)
    kShared,      // a shared read lock (`ProjectReadLock::share`), as lists and iterators hold
    kShareScope,  // a share scope (`ProjectReadLock::ShareScope`), ended on the taking thread
  };
  enum Refusal { kNeverRefused, kMayBeRefused };

  // Takes the read; a guard of a project gone is refused, which fails the run unless
  // `kMayBeRefused`.
  Reading(SceneRun& run, std::string const& project, Way way = kGuard,
          Refusal refusal = kNeverRefused);
  ~Reading();

  Reading(Reading const&) = delete;
  Reading& operator=(Reading const&) = delete;

  bool refused() const { return std::holds_alternative<std::monostate>(lock_); }

 private:
  SceneRun& run_;
  int taker_;
  int project_;
  std::variant<std::monostate, ProjectReadLock, ReadWriteMutex::ScopedReadLock,
               std::shared_ptr<ProjectReadLock const>, ProjectReadLock::ShareScope>
      lock_;
};

}  // namespace Orvanta::testing
