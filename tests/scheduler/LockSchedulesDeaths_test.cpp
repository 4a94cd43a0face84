#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// A project owned through `ThreadSafe::Deleter` whose last owner goes on a thread that reads its
// lock: its death waits in the registry, keeping `waiting` raised, until that thread's last read
// of the lock ends, and finishes on the thread that releases that read. Every scene checks that
// the project never dies on a thread holding its lock (noDeathUnderOwnRead), nor under another
// thread's read, and that no death is left waiting once every read has ended.
namespace Orvanta::testing {
namespace {

// R lets go of P's last owner inside its guard. W, with an owner of P taken as it starts (when P
// still has one), writes P once R reads and lets its owner go inside the write; H reads P
// through the project, held back while W asks. Whichever owner goes last goes on a thread
// holding P's lock: R's guard, W's write (the write's release finishes the death), or H's read
// just let in after being held back (the owner H's guard took to find the lock goes as the read
// is held).
TEST(LockSchedulesDeferredDeath, TheLastOwnerLetGoUnderAGuardWhileAWriterAndAHeldBackReaderCome) {
  Scene scene("the last owner let go under a guard while a writer and a held-back reader come",
              {"P"});
  scene.thread("R", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    Reading const read(run, "P");
    run.raise("R reads");
    owner.reset();
  });
  scene.thread("W", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.project("P").lock();
    run.await("R reads");
    if (owner != nullptr) {
      Writing const write(run, "P");
      owner.reset();
    }
  });
  scene.thread("H", [](SceneRun& run) {
    run.await("R reads");
    Reading const read(run, "P", Reading::kGuard, Reading::kMayBeRefused);
  });
  EXPECT_TRUE(scene.explore({.bound = 2, .ownedThroughDeleter = true}));
}

// R reads P's lock itself and hands the read to T, which releases it, while R lets go of P's last
// owner: the death waits for R's read when R sees it still counted, and T's release, which then
// finds `waiting` raised, finishes it on T; or R sees it released and P dies on R at once.
TEST(LockSchedulesDeferredDeath, TheLastOwnerLetGoAsTheReadIsReleasedOnAnotherThread) {
  Scene scene("the last owner let go as the read is released on another thread", {"P"});
  scene.thread("R", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    run.hand("read", std::make_shared<Reading>(run, "P", Reading::kLockItself));
    run.raise("handed");
    owner.reset();
  });
  scene.thread("T", [](SceneRun& run) {
    run.await("handed");
    run.take<Reading>("read").reset();
  });
  EXPECT_TRUE(scene.explore({.bound = 3, .ownedThroughDeleter = true}));
}

// A lets go of P's last owner while its thread-local guard reads P, and ends: the guard's read,
// released after the thread handed its record back, finishes the death. R reads P meanwhile,
// the second time through its keyed slot: let in on the lock of the dying project, or refused
// once it died.
TEST(LockSchedulesDeferredDeath, AThreadEndingWithAThreadLocalGuardAfterLettingGoOfTheProject) {
  Scene scene("a thread ending with a thread-local guard after letting go of the project", {"P"});
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      std::optional<Reading> read;
    };
    thread_local Kept kept;
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    kept.read.emplace(run, "P");
    owner.reset();
  });
  scene.ownSystemThread("A");
  scene.thread("R", [](SceneRun& run) {
    for (int i = 0; i < 2; ++i) {
      Reading const read(run, "P", Reading::kGuard, Reading::kMayBeRefused);
    }
  });
  EXPECT_TRUE(scene.explore({.bound = 3, .ownedThroughDeleter = true}));
}

}  // namespace
}  // namespace Orvanta::testing
