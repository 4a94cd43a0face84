#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"

// Corners of the lock's protocol that the larger scenes reach only past their bound: small scenes
// that hold a thread at the one place where a step of the lock, left out or moved, lets two
// threads in that must not both be.
namespace Orvanta::testing {
namespace {

// Whether a slot of any thread holds `lock`'s address marked dying.
bool markedDying(std::uintptr_t lock) {
  detail::ReaderRegistry& registry = detail::ReaderRegistry::instance();
  detail::AnnotatedLock const guard(registry.mutex);
  for (detail::ReaderRecord const* record : registry.records) {
    for (detail::ReaderSlot const& slot : record->slots) {
      if (slot.lock.load(std::memory_order_relaxed) == (lock | detail::ReaderSlot::kDying)) {
        return true;
      }
    }
  }
  return false;
}

// R has read P once (its record and slot are made), then reads P again and holds the read until W
// waits to write: R's count may still sit in its store buffer when W reads the slots, and only
// the fence W runs after raising the gate makes it visible there.
TEST(LockSchedulesCorners, AReaderCountingItselfAgainAsAWriterRaisesTheGate) {
  Scene scene("a reader counting itself again as a writer raises the gate", {"P"});
  scene.thread("R", [](SceneRun& run) {
    { Reading const first(run, "P"); }
    Reading const again(run, "P");
    run.awaitWriterWaiting("W", "P");
  });
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// A thread that ends takes its guards out of its chain, and a guard nested in another then holds
// a read of its own, taken as the other holds it. Here A's thread-local object holds a guard of P
// and one nested in it, both made before the thread's first read: they end after the thread
// handed its record back, the nested one first. W waits until both have: the nested guard's own
// read counts in A's slot too.
TEST(LockSchedulesCorners, AThreadEndingWithAGuardNestedInAThreadLocalGuard) {
  Scene scene("a thread ending with a guard nested in a thread-local guard", {"P"});
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      std::optional<Reading> outer;
      std::optional<Reading> nested;
    };
    thread_local Kept kept;
    kept.outer.emplace(run, "P");
    kept.nested.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// The same for reads that are levels of A's write lock: as A ends, the nested guard's read is one
// more level, so that A writes P until the last of its thread-local objects has ended. R waits
// for that.
TEST(LockSchedulesCorners, AWriterEndingWithAGuardNestedInItsThreadLocalRead) {
  Scene scene("a writer ending with a guard nested in its thread-local read", {"P"});
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      std::optional<Writing> write;
      std::optional<Reading> outer;
      std::optional<Reading> nested;
    };
    thread_local Kept kept;
    kept.write.emplace(run, "P");
    kept.outer.emplace(run, "P");
    kept.nested.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// The same for a listed reader: A's slots are busy with guards of Q1 and Q2 as it reads P, so its
// read of P is listed; Q1's guard ends, and the guard of P made then, finding a slot, is nested
// in the listed read. As A ends, its read is listed again. W waits until both have ended.
TEST(LockSchedulesCorners, AListedReaderEndingWithAGuardNestedInItsThreadLocalRead) {
  Scene scene("a listed reader ending with a guard nested in its thread-local read",
              {"P", "Q1", "Q2"});
  scene.thread("A", [](SceneRun& run) {
    struct Kept {
      std::optional<Reading> first;
      std::optional<Reading> second;
      std::optional<Reading> outer;
      std::optional<Reading> nested;
    };
    thread_local Kept kept;
    kept.first.emplace(run, "Q1");
    kept.second.emplace(run, "Q2");
    kept.outer.emplace(run, "P");
    kept.first.reset();
    kept.nested.emplace(run, "P");
  });
  scene.ownSystemThread("A");
  scene.thread("W", [](SceneRun& run) { Writing const write(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// W lets go of P, its last owner, while R reads it and reads Q inside: P's lock waits for R's
// read. R's release may still sit in its store buffer as the lock counts itself waiting and reads
// R's slot again (R then waits for the lock's death with its stores unordered: the fence between
// the two makes them visible), or R sees the lock waiting and wakes it. Once the lock has died,
// no slot keeps its address marked dying.
TEST(LockSchedulesCorners, ALockDyingAsItsLastReaderLeaves) {
  Scene scene("a lock dying as its last reader leaves", {"P", "Q"});
  scene.thread("W", [](SceneRun& run) {
    std::shared_ptr<ThreadSafe const> owner = run.takeOver("P");
    auto const lock = reinterpret_cast<std::uintptr_t>(&run.mutex("P"));
    run.await("R reads");
    owner.reset();
    run.raise("P died");
    run.check(!markedDying(lock), "no slot keeps P's lock marked dying once it died");
  });
  scene.thread("R", [](SceneRun& run) {
    {
      Reading const read(run, "P");
      run.raise("R reads");
      Reading const inside(run, "Q");
    }
    run.await("P died");
  });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// While no writer asks for P, a read and its release touch the reading thread's own counters and
// P's gate, and no mutex, once the thread has its record: X holds the registry's mutex while R
// reads P through its guard, the lock itself and a shared read lock, each released at once.
TEST(LockSchedulesCorners, ReadsWithNoWriterTakingNoMutex) {
  Scene scene("reads with no writer taking no mutex", {"P"});
  scene.thread("X", [](SceneRun& run) {
    run.await("R has its record");
    detail::AnnotatedLock const guard(detail::ReaderRegistry::instance().mutex);
    run.raise("X holds the registry's mutex");
    run.await("R read");
  });
  scene.thread("R", [](SceneRun& run) {
    { Reading const first(run, "P"); }
    run.raise("R has its record");
    run.await("X holds the registry's mutex");
    { Reading const guard(run, "P"); }
    { Reading const itself(run, "P", Reading::kLockItself); }
    { Reading const shared(run, "P", Reading::kShared); }
    run.raise("R read");
  });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// R takes a shared read lock of P and hands it to H, which releases it as W asks to write: the
// release, on a thread that is not the reader's, counts itself before it reads whether W waits,
// and wakes W if it does.
TEST(LockSchedulesCorners, ASharedReadReleasedElsewhereAsAWriterAsks) {
  Scene scene("a shared read released elsewhere as a writer asks", {"P"});
  scene.thread("R", [](SceneRun& run) {
    run.hand("shared", std::make_shared<Reading>(run, "P", Reading::kShared));
    run.raise("handed");
  });
  scene.thread("H", [](SceneRun& run) {
    run.await("handed");
    run.awaitWriterAsking("W", "P");
    run.take<Reading>("shared").reset();
  });
  scene.thread("W", [](SceneRun& run) {
    run.await("handed");
    Writing const write(run, "P");
  });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// A thread that ends hands its record back, and a thread made after it takes that record again
// rather than a new one.
TEST(LockSchedulesCorners, AThreadMadeAfterAnotherEndedTakingItsRecord) {
  Scene scene("a thread made after another ended taking its record", {"P"});
  scene.thread("A", [](SceneRun& run) { Reading const read(run, "P"); });
  scene.thread(
      "B",
      [](SceneRun& run) {
        { Reading const read(run, "P"); }
        detail::ReaderRegistry& registry = detail::ReaderRegistry::instance();
        detail::AnnotatedLock const guard(registry.mutex);
        run.check(registry.records.size() == 1, "B reads with the record A handed back");
      },
      "A");
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// T reads P and lets the read go, its slot still bound to P's lock, then asks for the write lock:
// a slot bound but holding no read is no read of T's, and T is not refused.
TEST(LockSchedulesCorners, AThreadWritingALockItReadBefore) {
  Scene scene("a thread writing a lock it read before", {"P"});
  scene.thread("T", [](SceneRun& run) {
    { Reading const read(run, "P"); }
    Writing const write(run, "P");
    run.check(write.refusal().empty(), "T, holding no read of P, is not refused its write lock");
  });
  scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// W, its slots busy with guards of Q1 and Q2, writes P and reads it inside: the read, which finds
// no slot, is one more level of W's write lock, and R is let in only once W has let go of both.
TEST(LockSchedulesCorners, AWriterWithBusySlotsReadingWhatItWrites) {
  Scene scene("a writer with busy slots reading what it writes", {"P", "Q1", "Q2"});
  scene.thread("W", [](SceneRun& run) {
    Reading const first(run, "Q1");
    Reading const second(run, "Q2");
    Writing const write(run, "P");
    Reading const read(run, "P");
  });
  scene.thread("R", [](SceneRun& run) { Reading const read(run, "P"); });
  EXPECT_TRUE(scene.explore({.bound = 2}));
}

// W1 writes P until W2 waits for it, then reads P while W2 still waits: having written P last
// makes W1 no writer of it now, and its read is held back behind W2 like any other, whether
// counted in a slot or, its slots busy with reads of Q1 and Q2, listed.
TEST(LockSchedulesCorners, AWriterReadingWhatItWroteWhileAnotherWriterWaits) {
  for (bool const listed : {false, true}) {
    Scene scene(listed ? "a writer reading what it wrote, listed, while another writer waits"
                       : "a writer reading what it wrote while another writer waits",
                {"P", "Q1", "Q2"});
    scene.thread("W1", [listed](SceneRun& run) {
      std::optional<Reading> first;
      std::optional<Reading> second;
      if (listed) {
        first.emplace(run, "Q1", Reading::kLockItself);
        second.emplace(run, "Q2", Reading::kLockItself);
      }
      {
        Writing const write(run, "P");
        run.raise("W1 writes");
        run.awaitWriterWaiting("W2", "P");
      }
      Reading const read(run, "P");
    });
    scene.thread("W2", [](SceneRun& run) {
      run.await("W1 writes");
      Writing const write(run, "P");
    });
    EXPECT_TRUE(scene.explore({.bound = 2})) << listed;
  }
}

// R reads P until W waits to write it, then leaves and asks again: P is free while W waits, and
// R, asking then, sleeps held back. Raises "R read again" once its second read is done.
void readingAgainOnceAWriterWaits(SceneRun& run) {
  {
    Reading const read(run, "P", Reading::kLockItself);
    run.raise("R reads");
    run.awaitWriterWaiting("W", "P");
  }
  { Reading const again(run, "P", Reading::kLockItself); }
  run.raise("R read again");
}

// Awaits that R sleeps held back from P, or has read it again.
void awaitingRHeldBack(SceneRun& run) {
  int const reader = run.thread("R");
  int const project = run.lock("P");
  run.awaitThat(
      [&run, reader, project] {
        return run.properties().waitsToRead(reader, project) || run.raised("R read again");
      },
      "R held back from P, or done");
}

// Reads P once R sleeps held back (or has read again), holds the read until `before` is raised,
// then leaves and raises `after`.
void readingWhileRIsHeldBack(SceneRun& run, std::string const& before, std::string const& after) {
  awaitingRHeldBack(run);
  {
    Reading const read(run, "P", Reading::kLockItself);
    run.await(before);
  }
  run.raise(after);
}

// W writes P once R reads it.
void writingOnceRReads(SceneRun& run) {
  run.await("R reads");
  Writing const write(run, "P");
}

// R reads P until W waits to write it, then leaves: P is free while W waits, and R, asking again
// then, sleeps held back. F counts itself in its slot and T, its slots busy with reads of Q1 and
// Q2, asks before F reaches the gate: T is let in on F and listed, and has to wake R, which would
// otherwise sleep on while readers hold P and no writer does. F and T hold their reads until R
// has read, and leave in turn, so that the runs end in one order. The fault needs a deviation (T
// between F's count and F's look at the gate), and within one the scene has some 80,000
// schedules, which the address-sanitized build would take over eight minutes to run: there the
// scene runs its 800 schedules without deviation, and the optimized build looks for the fault.
TEST(LockSchedulesCorners, AListedReaderLetInWhileAReaderIsHeldBack) {
  Scene scene("a listed reader let in while a reader is held back", {"P", "Q1", "Q2"});
  scene.thread("R", [](SceneRun& run) {
    run.await("T's slots busy");
    readingAgainOnceAWriterWaits(run);
  });
  scene.thread("F", [](SceneRun& run) { readingWhileRIsHeldBack(run, "R read again", "F left"); });
  scene.thread("T", [](SceneRun& run) {
    Reading const first(run, "Q1", Reading::kLockItself);
    Reading const second(run, "Q2", Reading::kLockItself);
    run.raise("T's slots busy");
    readingWhileRIsHeldBack(run, "F left", "T left");
  });
  scene.thread("W", writingOnceRReads);
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// The same with a reader let in on its slot: R sleeps held back while W waits; F counts itself
// in its slot and S, asking once F does, takes the registry's mutex before F looks at the gate:
// S is let in on F's count and has to wake R. The fault needs one deviation (S between F's count
// and F's look at the gate), where the scene of readers on their fast path needs two. With no
// slots to fill and the reads let go at once, the scene has some 60,000 schedules within one; the
// address-sanitized build runs its 1,000 without deviation.
TEST(LockSchedulesCorners, AReaderLetInOnItsSlotWhileAReaderIsHeldBack) {
  Scene scene("a reader let in on its slot while a reader is held back", {"P"});
  scene.thread("R", readingAgainOnceAWriterWaits);
  scene.thread("F", [](SceneRun& run) {
    awaitingRHeldBack(run);
    run.raise("F asks");
    Reading const read(run, "P", Reading::kLockItself);
  });
  scene.thread("S", [](SceneRun& run) {
    run.await("F asks");
    Reading const read(run, "P", Reading::kLockItself);
  });
  scene.thread("W", writingOnceRReads);
  EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0}));
}

// The same with R waking by itself (as the standard lets a wait end without notification) before
// F looks at the gate: R is let in on F's count with no other reader to wake, and must leave the
// lock's count of sleepers as it found it. Two deviations: the wake, and R between F's count and
// F's look at the gate.
TEST(LockSchedulesCorners, AReaderWakingByItselfLetInOnAnotherReadersCount) {
  Scene scene("a reader waking by itself let in on another reader's count", {"P"});
  scene.thread("R", readingAgainOnceAWriterWaits);
  scene.thread("F", [](SceneRun& run) {
    awaitingRHeldBack(run);
    Reading const read(run, "P", Reading::kLockItself);
  });
  scene.thread("W", writingOnceRReads);
  EXPECT_TRUE(scene.explore({.bound = 2, .spuriousWakeups = true}));
}

}  // namespace
}  // namespace Orvanta::testing
