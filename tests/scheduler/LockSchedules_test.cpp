#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "ThreadEndScenes.h"
#include "Writing.h"

// The project lock's own code under the scheduler: each scene's schedules are explored within a
// bound on deviations, on both ways readers count (see Scene.h), and every run must keep the
// lock's promises (LockProperties.h), its invariants, and end with no thread blocked. A thread
// here has two reader slots, so a guard of two other projects leaves it none. The scenes that
// take a few seconds at most within three deviations are explored within three, the others
// within two (scripts/lock_scenes_bound3.sh explores them all within three).
namespace Orvanta::testing {
namespace {

// Holds guards of `first` and `second` (a thread's two slots), then calls `inside`.
template <typename Inside>
void withBusySlots(SceneRun& run, Inside const& inside) {
  Reading const first(run, "Q1");
  Reading const second(run, "Q2");
  inside();
}

// Two documents read inside each other's locks: P's writer comes twice, X writes Q and reads P
// inside, and R1 and R2 read Q inside a read of P. A reader held back from P while P was free
// and its writer waited must be let in once readers hold P.
TEST(LockSchedulesAcrossProjects, ReadersOfTwoProjectsReadingInsideEachOthersLocks) {
  Scene scene("readers of two projects reading inside each other's locks", {"P", "Q"});
  scene.thread("W", [](SceneRun& run) {
    { Writing const write(run, "P"); }
    Writing const again(run, "P");
  });
  scene.thread("X", [](SceneRun& run) {
    Writing const write(run, "Q");
    Reading const read(run, "P");
  });
  for (char const* reader : {"R1", "R2"}) {
    scene.thread(reader, [](SceneRun& run) {
      Reading const outer(run, "P");
      Reading const inner(run, "Q");
    });
  }
  // The largest scene: within two deviations it outgrows CI (hours), where it is explored within
  // one (none under the address sanitizer); scripts/lock_scenes_bound3.sh explores it further.
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0, .limit = std::chrono::seconds(280)}));
}

TEST(LockSchedulesNested, ReadersNestingTwoLocksBothWaysWithAWriterOnEach) {
  Scene scene("readers nesting two locks both ways, a writer on each", {"P", "Q"});
  scene.thread("A", [](SceneRun& run) {
    Reading const outer(run, "P");
    Reading const inner(run, "Q");
  });
  scene.thread("B", [](SceneRun& run) {
    Reading const outer(run, "Q");
    Reading const inner(run, "P");
  });
  scene.thread("WP", [](SceneRun& run) { Writing const write(run, "P"); });
  scene.thread("WQ", [](SceneRun& run) { Writing const write(run, "Q"); });
  // Some 400,000 schedules a way within two deviations, minutes: CI explores within one (none
  // under the address sanitizer), the script outside it further.
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// W writes P, reads it and, reading, lets go of the project, its last owner: the lock dies. Two
// readers read P through the slot they keyed to it the first time, racing the death: each read
// finishes on the live lock, is held back and woken, or is refused, never let into a lock that
// died.
TEST(LockSchedulesDeath, ALockDyingWhileKeyedReadersRaceIt) {
  Scene scene("a lock dying while keyed readers race it", {"P"});
  scene.thread("W", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    { Writing const write(run, "P"); }
    Reading const read(run, "P");
    owner.reset();
  });
  for (char const* reader : {"R1", "R2"}) {
    scene.thread(reader, [](SceneRun& run) {
      for (int i = 0; i < 2; ++i) {
        Reading const read(run, "P", Reading::kGuard, Reading::kMayBeRefused);
      }
    });
  }
  EXPECT_TRUE(scene.explore({.bound = 2, .spuriousWakeups = true}));
}

// W re-enters its write lock and reads inside it, a guard nested in that read; R takes the
// lock's own read lock inside its guard while W waits; T, its slots busy, reads as a listed
// reader.
TEST(LockSchedulesNested, ReentryReadsInsideAWriteAndAListedReader) {
  Scene scene("re-entry, reads inside a write and a listed reader", {"P", "Q1", "Q2"});
  scene.thread("W", [](SceneRun& run) {
    Writing const write(run, "P");
    { Writing const again(run, "P"); }
    Reading const read(run, "P");
    Reading const nested(run, "P");
  });
  scene.thread("R", [](SceneRun& run) {
    Reading const read(run, "P");
    Reading const inside(run, "P", Reading::kLockItself);
  });
  scene.thread("T",
               [](SceneRun& run) { withBusySlots(run, [&] { Reading const listed(run, "P"); }); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// R leaves while W, which has found it inside, counts itself waiting: W sees the release, or the
// release sees W waiting and wakes it, whichever of R's store and W's count comes first. R's
// guard reaches P's lock through the project, or (`keyed`, after a first read) through the slot
// keyed to P: the first keeps an owner of P and lets it go right after the release, a
// read-modify-write that orders the release's store; the keyed one keeps none, and W may find
// R's store still in its store buffer.
TEST(LockSchedulesRelease, AReaderLeavingAsAWriterCountsItselfWaiting) {
  for (bool const keyed : {false, true}) {
    Scene scene(keyed ? "a keyed reader leaving as a writer counts itself waiting"
                      : "a reader leaving as a writer counts itself waiting",
                {"P"});
    scene.thread("R", [keyed](SceneRun& run) {
      if (keyed) {
        Reading const first(run, "P");
      }
      {
        Reading const read(run, "P");
        run.awaitWriterAsking("W", "P");
      }
      run.awaitWriterWaiting("W", "P");
    });
    scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
    EXPECT_TRUE(scene.explore({.bound = 3})) << keyed;
  }
}

// Readers on their fast path while a writer waits: one counted and not yet through the gate lets
// a reader held back in; a reader already asleep must be woken then.
TEST(LockSchedulesHeldBack, ReadersOnTheirFastPathWhileAWriterWaits) {
  Scene scene("readers on their fast path while a writer waits", {"P"});
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  for (char const* reader : {"R1", "R2", "R3"}) {
    scene.thread(reader, [](SceneRun& run) { Reading const read(run, "P"); });
  }
  // Within two deviations, 280,000 schedules and half a minute on two processors: CI explores
  // within one, the script outside it further.
  EXPECT_TRUE(scene.explore({.bound = 1}));
}

// Two writers hand the lock over while readers ask: the last writer's release must wake the
// readers it held back.
TEST(LockSchedulesHeldBack, TwoWritersHandingOverWhileReadersAreHeldBack) {
  Scene scene("two writers handing over while readers are held back", {"P"});
  for (char const* writer : {"W1", "W2"}) {
    scene.thread(writer, [](SceneRun& run) { Writing const write(run, "P"); });
  }
  for (char const* reader : {"R1", "R2"}) {
    scene.thread(reader, [](SceneRun& run) { Reading const read(run, "P"); });
  }
  // Within two deviations, 250,000 schedules and about half a minute on two processors: CI
  // explores within one, the script outside it further.
  EXPECT_TRUE(scene.explore({.bound = 1}));
}

TEST(LockSchedulesThreadEnd, AThreadEndingWithAThreadLocalGuardWhileAWriterWaits) {
  for (bool const keyed : {false, true}) {
    Scene scene(keyed ? "a thread ending with a keyed thread-local guard while a writer waits"
                      : "a thread ending with a thread-local guard while a writer waits",
                {"P"});
    addThreadEndingWithAGuardOfP(scene, keyed);
    EXPECT_TRUE(scene.explore({.bound = 3})) << keyed;
  }
}

// A's thread-local object holds a guard of P and P's last owner, and lets go of both as the
// thread ends: asking for the write lock first, which its own read refuses, then letting the
// project go with the read still held. R reads P through its keyed slot meanwhile.
TEST(LockSchedulesThreadEnd, AThreadEndingWithAThreadLocalGuardAndTheProject) {
  Scene scene("a thread ending with a thread-local guard and the project", {"P"});
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      SceneRun* run = nullptr;
      std::shared_ptr<ThreadSafe const> owner;
      std::optional<Reading> read;
      ~Kept() {
        {
          Writing const write(*run, "P");
          run->check(write.refusal() == "write lock requested while holding a read lock",
                     "the thread's own read refuses it the write lock");
        }
        owner.reset();
      }
    };
    thread_local Kept kept;
    kept.run = &run;
    kept.owner = run.takeOver("P");
    kept.read.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("R", [](SceneRun& run) {
    for (int i = 0; i < 2; ++i) {
      Reading const read(run, "P", Reading::kGuard, Reading::kMayBeRefused);
    }
  });
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

// T, its slots busy, asks to read P while W writes it: held back, T may wake by itself (as the
// standard lets a wait end without notification), and must look again and sleep on while W
// writes.
TEST(LockSchedulesHeldBack, AListedReaderWakingByItselfWhileAWriterWrites) {
  Scene scene("a listed reader waking by itself while a writer writes", {"P", "Q1", "Q2"});
  scene.thread("W", [](SceneRun& run) {
    Writing const write(run, "P");
    run.raise("W writes");
    run.awaitThat([&run] { return run.sleeps("T"); }, "T held back");
  });
  scene.thread("T", [](SceneRun& run) {
    withBusySlots(run, [&] {
      run.await("W writes");
      Reading const read(run, "P");
    });
  });
  EXPECT_TRUE(scene.explore({.bound = 1, .spuriousWakeups = true}));
}

// T, its slots busy, reads P as a listed reader and reads S inside, listed too, while a writer
// waits on each.
TEST(LockSchedulesNested, AListedReaderReadingASecondLockInside) {
  Scene scene("a listed reader reading a second lock inside", {"P", "S", "Q1", "Q2"});
  scene.thread("T", [](SceneRun& run) {
    withBusySlots(run, [&] {
      Reading const outer(run, "P");
      Reading const inner(run, "S");
    });
  });
  scene.thread("WP", [](SceneRun& run) { Writing const write(run, "P"); });
  scene.thread("WS", [](SceneRun& run) { Writing const write(run, "S"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// T1 and T2, their slots busy, both read P as listed readers, and T1, listed first, leaves first
// while a writer waits: the list keeps T2's read, and W waits for it.
TEST(LockSchedulesNested, TwoListedReadersLeavingInTheOrderTheyCame) {
  Scene scene("two listed readers leaving in the order they came", {"P", "Q1", "Q2"});
  scene.thread("T1", [](SceneRun& run) {
    withBusySlots(run, [&] {
      Reading const listed(run, "P");
      run.raise("T1 listed");
      run.await("T2 listed");
    });
  });
  scene.thread("T2", [](SceneRun& run) {
    run.await("T1 listed");
    withBusySlots(run, [&] {
      Reading const listed(run, "P");
      run.raise("T2 listed");
      run.awaitWriterAsking("W", "P");
    });
  });
  scene.thread("W", [](SceneRun& run) {
    run.await("T2 listed");
    Writing const write(run, "P");
  });
  // Some 14,000 schedules within one deviation, and over 600,000 within two: CI explores within
  // one (none under the address sanitizer), the script outside it further.
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// A, its slots busy, takes a shared read lock of P as a listed reader, hands it to H and ends;
// C starts once A's thread has ended, and may get its id. C holds nothing: it waits for the
// write lock until H releases the read, and is never refused.
TEST(LockSchedulesThreadEnd, AThreadGettingTheIdOfOneThatEndedHoldingAListedRead) {
  Scene scene("a thread getting the id of one that ended holding a listed read", {"P", "Q1", "Q2"});
  scene.thread("A", [](SceneRun& run) {
    withBusySlots(
        run, [&] { run.hand("listed", std::make_shared<Reading>(run, "P", Reading::kShared)); });
    run.hand("A's id", std::make_shared<std::thread::id>(std::this_thread::get_id()));
    run.raise("handed");
  });
  scene.thread("H", [](SceneRun& run) {
    run.await("handed");
    run.take<Reading>("listed").reset();
  });
  scene.thread(
      "C",
      [](SceneRun& run) {
        run.check(*run.take<std::thread::id>("A's id") == std::this_thread::get_id(),
                  "C gets the id of A, which has ended");
        Writing const write(run, "P");
        run.check(write.refusal().empty(), "C is not taken for the listed reader");
      },
      "A");
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

// W1 and W2 each take the write lock of P, and hold it until the other waits for it (or is done):
// the first steps of each take its serial, by which the lock knows its writer, and neither may
// be taken for the other's re-entry.
TEST(LockSchedulesSerials, TwoWritersTakingTheirSerialsAtOnce) {
  Scene scene("two writers taking their serials at once", {"P"});
  scene.thread("W1", [](SceneRun& run) {
    Writing const write(run, "P");
    run.awaitWriterWaiting("W2", "P");
  });
  scene.thread("W2", [](SceneRun& run) {
    Writing const write(run, "P");
    run.awaitWriterWaiting("W1", "P");
  });
  // A thread takes its serial once: each run needs threads that have none yet.
  scene.ownSystemThread("W1").ownSystemThread("W2");
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

// T's guard of P ends before a guard nested in it, with a guard of Q between them: the nested
// guard takes over the read, and W, asking for the write lock meanwhile, waits until it ends.
TEST(LockSchedulesNested, AGuardEndingBeforeOneNestedInIt) {
  Scene scene("a guard ending before one nested in it", {"P", "Q"});
  scene.thread("T", [](SceneRun& run) {
    std::optional<Reading> holder(std::in_place, run, "P");
    Reading const between(run, "Q");
    Reading const nested(run, "P");
    holder.reset();
    run.raise("holder ended");
    run.awaitWriterWaiting("W", "P");
  });
  scene.thread("W", [](SceneRun& run) {
    run.await("holder ended");
    Writing const write(run, "P");
  });
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

}  // namespace
}  // namespace Orvanta::testing
