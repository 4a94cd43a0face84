#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class SourceBin;

// What the project asks before it puts a media on a track: whether every file the media
// draws on, inside groups and unified media too, comes from a source of the project's own
// source bin. One guard serves the whole process. By default it is a `RealGuard`; a host's
// test runner may switch the library, before the first check, to a `FalseGuard`, which checks
// only inside a `ScopedFalseGuardUsesRealGuard`.
//
// The guard and its switches take no lock: they belong to the thread that runs commands.
class ORVANTA_EXPORT AddMediaGuard {
 public:
  virtual ~AddMediaGuard();

  // Returns when `media` is accepted; throws `OrvantaException` "attempting to add a media
  // whose source doesn't belong to the project" when a file it draws on comes from no source
  // of `sourceBin` (or from none at all, or when there is no bin). Changes nothing.
  virtual void check(std::shared_ptr<SourceBin const> sourceBin,
                     std::shared_ptr<Media const> media) const = 0;

  // The process's guard, made on the first call (thread-safely) and kept until unload: a
  // `FalseGuard` when `setIsTestRunner(true)` was called before, otherwise a `RealGuard`.
  // Later calls return the same guard whatever the switch says by then. Not owned by the
  // caller.
  static AddMediaGuard* instance();
  // Read only by the call of `instance` that makes the guard.
  static void setIsTestRunner(bool isTestRunner);

 protected:
  AddMediaGuard() = default;
};

}  // namespace Orvanta
