#pragma once

#include <optional>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

namespace Orvanta::testing {

// Adds to `scene` A, whose thread-local object holds a guard of P, made before the thread's first
// read (with `keyed`, after a first read of P that keys the thread's slot to it): it ends after
// the thread handed its record back, and releases its read then; and W, which writes P meanwhile
// and must see that release, or be woken by it.
inline void addThreadEndingWithAGuardOfP(Scene& scene, bool keyed) {
  scene.thread("A", [keyed](SceneRun& run) {
    struct Kept {
      std::optional<Reading> read;
    };
    thread_local Kept kept;
    if (keyed) {
      Reading const first(run, "P");
    }
    kept.read.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
}

// A guard that reaches P's lock through the project keeps an owner of P until its read ends:
// letting go of that owner right after the release, a read-modify-write, orders the release's
// store. A keyed guard keeps none: nothing orders its release's store but the thread's end, and
// W may find it still in A's store buffer.
inline void addThreadEndingWithAThreadLocalGuard(Scene& scene) {
  addThreadEndingWithAGuardOfP(scene, false);
}

}  // namespace Orvanta::testing
