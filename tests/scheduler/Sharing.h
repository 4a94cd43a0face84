#pragma once

#include <memory>
#include <string>

#include "SceneRun.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta::testing {

// A shared read lock of a scene's project (`ProjectReadLock::share`), as lists and iterators
// hold one, which the run's properties watch: it is the taking thread's read until it ends, on
// whichever thread that happens (hand it over with `SceneRun::hand`).
class Sharing {
 public:
  Sharing(SceneRun& run, std::string const& project);
  ~Sharing();

  Sharing(Sharing const&) = delete;
  Sharing& operator=(Sharing const&) = delete;

 private:
  SceneRun& run_;
  int taker_;
  int project_;
  std::shared_ptr<ProjectReadLock const> lock_;
};

}  // namespace Orvanta::testing
