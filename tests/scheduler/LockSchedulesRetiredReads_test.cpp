#include <gtest/gtest.h>

#include <memory>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// A project that shares its lock with a part of it (`Scene::part`): as the project dies it
// retires its reads (`ReadWriteMutex::retireReads`) while the part keeps the lock alive, and the
// lock itself dies later, with the part. A reader that reaches the lock through the part binds a
// slot to it at any point of the retirement: a binding counted before the retirement looked at
// the slots is ended by its marks; one counted later makes the lock's own death end reads again,
// so that the lock never dies under a read, nor leaves a slot naming it.
namespace Orvanta::testing {
namespace {

// A lets go of P's last owner: P's death retires the lock's reads. B reads through the part,
// from the part's weak pointer (refused once the part is gone, or when C's write held it back as
// the reads were retired). C, the part's last owner, writes through it, and lets go of it once P
// has died: the lock dies with the part, B possibly still reading.
TEST(LockSchedulesRetiredReads, AProjectRetiringItsReadsWhileItsPartIsReadAndThenLetGo) {
  Scene scene("a project retiring its reads while its part is read and then let go",
              {"P", "P.part"});
  scene.part("P.part", "P");
  scene.thread("A", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    owner.reset();
    run.raise("P died");
  });
  scene.thread("B", [](SceneRun& run) {
    Reading const read(run, "P.part", Reading::kGuard, Reading::kMayBeRefused);
  });
  scene.thread("C", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P.part");
    { Writing const write(run, "P.part"); }
    run.await("P died");
    owner.reset();
  });
  EXPECT_TRUE(scene.explore({.bound = 2, .ownedThroughDeleter = true}));
}

}  // namespace
}  // namespace Orvanta::testing
