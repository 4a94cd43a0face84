#pragma once

#include <optional>
#include <string>

#include "SceneRun.h"
#include "orvanta/model/ReadWriteMutex.h"

namespace Orvanta::testing {

// The write lock of a scene's project (`ReadWriteMutex::ScopedWriteLock`), which the run's
// properties watch. A thread that reads the project is refused it: `refusal` says how.
class Writing {
 public:
  Writing(SceneRun& run, std::string const& project);
  ~Writing();

  Writing(Writing const&) = delete;
  Writing& operator=(Writing const&) = delete;

  // The refusal's message; empty when the lock is held.
  std::string const& refusal() const { return refusal_; }

 private:
  SceneRun& run_;
  int thread_;
  int project_;
  std::optional<ReadWriteMutex::ScopedWriteLock> lock_;
  std::string refusal_;
};

}  // namespace Orvanta::testing
