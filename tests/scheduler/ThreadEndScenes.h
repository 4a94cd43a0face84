#pragma once

#include <optional>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

namespace Orvanta::testing {

// Adds to `scene` A, whose thread-local object holds a guard of P, made before the thread's first
// read: it ends after the thread handed its record back, and releases its read then; and W, which
// writes P meanwhile and must see that release, or be woken by it.
inline void addThreadEndingWithAThreadLocalGuard(Scene& scene) {
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      std::optional<Reading> read;
    };
    thread_local Kept kept;
    kept.read.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
}

}  // namespace Orvanta::testing
