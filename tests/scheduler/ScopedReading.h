#pragma once

#include <optional>
#include <string>

#include "SceneRun.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta::testing {

// A read lock taken on a scene's project lock itself (`ReadWriteMutex::ScopedReadLock`), which
// the run's properties watch.
class ScopedReading {
 public:
  ScopedReading(SceneRun& run, std::string const& project);
  ~ScopedReading();

  ScopedReading(ScopedReading const&) = delete;
  ScopedReading& operator=(ScopedReading const&) = delete;

 private:
  SceneRun& run_;
  int thread_;
  int project_;
  std::optional<ReadWriteMutex::ScopedReadLock> lock_;
};

}  // namespace Orvanta::testing
