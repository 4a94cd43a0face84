#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// Reads whose count is still in the reading thread's store buffer when another thread runs: only
// a fence of the other thread's, or the reader's own ordering of its stores, lets that one see
// it. A thread's first read of a project through a guard lets go of a shared reference right
// after it reads the gate, which orders its stores at once; these reads change none.
namespace Orvanta::testing {
namespace {

// The reads that change no shared reference: a guard reading through the slot its thread keyed
// to the project at its first read, and the lock's own read lock.
struct BufferedRead {
  char const* name;
  Reading::Way way;
};
constexpr BufferedRead kBufferedReads[] = {
    {"a keyed guard", Reading::kGuard},
    {"the lock's own read lock", Reading::kLockItself},
};

// R reads P, its count still buffered, and holds the read until W waits for it (or has written,
// before R read): W must see the count, or wait for R otherwise.
TEST(LockSchedulesStoreBuffers, AReadStillInItsStoreBufferWhileAWriterAsks) {
  for (BufferedRead const& read : kBufferedReads) {
    Scene scene(std::string("a read still in its store buffer while a writer asks: ") + read.name,
                {"P"});
    scene.thread("R", [way = read.way](SceneRun& run) {
      { Reading const first(run, "P"); }
      Reading const buffered(run, "P", way);
      run.awaitWriterWaiting("W", "P");
    });
    scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
    EXPECT_TRUE(scene.explore({.bound = 3})) << read.name;
  }
}

// R reads P through its keyed slot, its count still buffered, while W lets go of the project, its
// last owner: the lock's death must see the count and wait until R has released the read.
TEST(LockSchedulesStoreBuffers, AKeyedReadStillInItsStoreBufferWhileTheLockDies) {
  Scene scene("a keyed read still in its store buffer while the lock dies", {"P"});
  scene.thread("R", [](SceneRun& run) {
    { Reading const first(run, "P"); }
    Reading const buffered(run, "P");
    run.raise("R reads");
    run.awaitThat([&run] { return run.sleeps("W"); }, "W waiting for the lock to die");
  });
  scene.thread("W", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    run.await("R reads");
    owner.reset();
  });
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

}  // namespace
}  // namespace Orvanta::testing
