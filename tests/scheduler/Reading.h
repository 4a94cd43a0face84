#pragma once

#include <optional>
#include <string>

#include "SceneRun.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta::testing {

// A read of a scene's project through a guard (`ProjectReadLock`), as model objects read, which
// the run's properties watch: the thread reads from the guard's making to its end.
class Reading {
 public:
  enum Refusal { kNeverRefused, kMayBeRefused };

  // Takes the guard; a project gone is refused, and fails the run unless `kMayBeRefused`.
  Reading(SceneRun& run, std::string const& project, Refusal refusal = kNeverRefused);
  ~Reading();

  Reading(Reading const&) = delete;
  Reading& operator=(Reading const&) = delete;

  bool refused() const { return !guard_.has_value(); }

 private:
  SceneRun& run_;
  int thread_;
  int project_;
  std::optional<ProjectReadLock> guard_;
};

}  // namespace Orvanta::testing
