#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// Writers of every lock sleep on the registry's one condition for writers: a wake-up meant for a
// writer of one lock reaches the writers of others too, and each must find its own. Four threads,
// writers of two locks: within one deviation (a wake-up that reaches another waiter than the
// longest waiting is one), none under the address sanitizer.
namespace Orvanta::testing {
namespace {

// W1 writes P until W2 sleeps waiting to write P and V sleeps waiting to write Q, which another
// thread holds until then: W1's release and the other thread's each wake writers on the one
// condition, and both W2 and V must write in the end, whichever of them a wake-up reaches first.
TEST(LockSchedulesWritersCondition, TwoWritersOfOneLockAndAWriterOfAnotherWaitingTogether) {
  struct Holder {
    char const* name;
    char const* thread;
    std::function<void(SceneRun&)> body;
  };
  std::vector<Holder> const holders{
      // R's leaving wakes the writers after W1's release, or before.
      {"Q read by R", "R",
       [](SceneRun& run) {
         Reading const read(run, "Q");
         run.awaitWriterWaiting("V", "Q");
         run.awaitWriterWaiting("W2", "P");
       }},
      // X lets Q go once W1 has let P go: its wake-up is the last.
      {"Q written by X", "X",
       [](SceneRun& run) {
         Writing const write(run, "Q");
         run.awaitWriterWaiting("V", "Q");
         run.awaitWriterWaiting("W2", "P");
         run.await("W1 wrote");
       }},
  };
  for (Holder const& holder : holders) {
    Scene scene(std::string("two writers of one lock and a writer of another waiting together, ") +
                    holder.name,
                {"P", "Q"});
    scene.thread("W1", [](SceneRun& run) {
      {
        Writing const write(run, "P");
        run.awaitWriterWaiting("W2", "P");
        run.awaitWriterWaiting("V", "Q");
      }
      run.raise("W1 wrote");
    });
    scene.thread("W2", [](SceneRun& run) { Writing const write(run, "P"); });
    scene.thread(holder.thread, holder.body);
    scene.thread("V", [](SceneRun& run) { Writing const write(run, "Q"); });
    EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0})) << holder.name;
  }
}

// U waits to write P while S reads it, V to write Q while R reads it: each reader's leaving wakes
// the writers on the one condition, and each writer, once its reader has left, must be woken.
TEST(LockSchedulesWritersCondition, WritersOfTwoLocksEachWaitingForAReader) {
  Scene scene("writers of two locks each waiting for a reader", {"P", "Q"});
  for (char const* reader : {"S", "R"}) {
    scene.thread(reader, [project = reader[0] == 'S' ? "P" : "Q"](SceneRun& run) {
      Reading const read(run, project);
      run.awaitWriterWaiting("U", "P");
      run.awaitWriterWaiting("V", "Q");
    });
  }
  scene.thread("U", [](SceneRun& run) { Writing const write(run, "P"); });
  scene.thread("V", [](SceneRun& run) { Writing const write(run, "Q"); });
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// The same with S's read of P listed (its slots busy with reads of P1 and P2), and R holding Q
// and S its other reads until U has written: the last listed read's leaving is then the only
// wake-up U gets, and it must reach U whichever other writer waits on the condition.
TEST(LockSchedulesWritersCondition, AListedReadLeavingWhileWritersOfTwoLocksWait) {
  Scene scene("a listed read leaving while writers of two locks wait", {"P", "Q", "P1", "P2"});
  scene.thread("S", [](SceneRun& run) {
    Reading const first(run, "P1", Reading::kLockItself);
    Reading const second(run, "P2", Reading::kLockItself);
    {
      Reading const read(run, "P");
      run.awaitWriterWaiting("U", "P");
      run.awaitWriterWaiting("V", "Q");
    }
    run.await("U wrote");
  });
  scene.thread("R", [](SceneRun& run) {
    Reading const read(run, "Q");
    run.await("U wrote");
  });
  scene.thread("U", [](SceneRun& run) {
    { Writing const write(run, "P"); }
    run.raise("U wrote");
  });
  scene.thread("V", [](SceneRun& run) { Writing const write(run, "Q"); });
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// R, reading P through the slot it keyed to it, is held back by W, P's last owner, which lets go
// of its write and then of the project while X waits to write Q, read by Y until P has died:
// the lock's death waits on the one condition for R to leave, and R, refused, must wake it
// whichever other writer waits there.
TEST(LockSchedulesWritersCondition, AReaderRefusedByADyingLockWhileAWriterOfAnotherWaits) {
  Scene scene("a reader refused by a dying lock while a writer of another waits", {"P", "Q"});
  scene.thread("W", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    run.await("R read once");
    run.awaitWriterWaiting("X", "Q");
    {
      Writing const write(run, "P");
      run.raise("W writes");
      run.awaitThat([&run] { return run.sleeps("R"); }, "R held back");
    }
    owner.reset();
    run.raise("P died");
  });
  scene.thread("R", [](SceneRun& run) {
    { Reading const first(run, "P"); }
    run.raise("R read once");
    run.await("W writes");
    Reading const read(run, "P", Reading::kGuard, Reading::kMayBeRefused);
  });
  scene.thread("Y", [](SceneRun& run) {
    Reading const read(run, "Q");
    run.await("P died");
  });
  scene.thread("X", [](SceneRun& run) { Writing const write(run, "Q"); });
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

}  // namespace
}  // namespace Orvanta::testing
