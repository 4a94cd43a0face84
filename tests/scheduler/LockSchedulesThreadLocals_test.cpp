#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Reading.h"
#include "Scene.h"
#include "SceneRun.h"
#include "Writing.h"

// Threads whose thread-local objects hold read locks, and read, after the thread handed its
// record back as it ended: each read still counts for the thread until released, and only for
// it, also once another thread has taken the record. A thread here has two reader slots.
namespace Orvanta::testing {
namespace {

// An order in which A's thread-local guards end: P's guard, the guard nested in it, Q's guard.
struct EndOrder {
  char const* name;
  std::array<int, 3> guards;
};
constexpr EndOrder kEndOrders[] = {
    {"P's holder first", {0, 1, 2}},
    {"the nested guard first", {1, 0, 2}},
    {"Q's guard first, then P's holder", {2, 0, 1}},
};

// A's thread-local guards hold both of its slots, P's with a guard nested in it. After the
// hand-back they wait until a writer waits on each lock and end in the order given; the first of
// P's to end is followed by a step that lets P's writer wake, which must sleep again while the
// other still reads P. Then A reads P again, with no record. Each writer waits until A's last
// guard of its lock ends.
TEST(LockSchedulesThreadLocals, GuardsInEverySlotEndingInAnyOrderAfterTheHandBack) {
  for (EndOrder const& order : kEndOrders) {
    Scene scene(std::string("guards in every slot ending after the hand-back, ") + order.name,
                {"P", "Q"});
    scene.thread("A", [guards = order.guards](SceneRun& run) {
      struct Kept {
        SceneRun* run = nullptr;
        std::array<int, 3> order{};
        std::array<std::optional<Reading>, 3> guards;  // P's, the one nested in it, Q's
        ~Kept() {
          run->raise("A handed back");
          run->awaitWriterWaiting("WP", "P");
          run->awaitWriterWaiting("WQ", "Q");
          for (int const guard : order) {
            guards[guard].reset();
            if (guard != 2 && guards[1 - guard].has_value()) {
              run->awaitWriterWaiting("WP", "P");
            }
          }
          Reading const again(*run, "P");
        }
      };
      // Made before the thread's first read: it ends after the hand-back.
      thread_local Kept kept;
      kept.run = &run;
      kept.order = guards;
      kept.guards[0].emplace(run, "P");
      kept.guards[2].emplace(run, "Q");
      kept.guards[1].emplace(run, "P");
    });
    scene.ownSystemThread("A");
    for (char const* writer : {"WP", "WQ"}) {
      scene.thread(writer, [project = std::string(writer + 1)](SceneRun& run) {
        run.await("A handed back");
        Writing const write(run, project);
      });
    }
    // Some 150,000 schedules a way within two deviations, a minute: CI explores within one, the
    // script outside it further. Under the address sanitizer, where each run makes A's thread
    // anew, the 15,000 schedules within one take minutes: there it runs none with a deviation.
    EXPECT_TRUE(scene.explore({.bound = 1, .sanitizedBound = 0})) << order.name;
  }
}

// T, its slots busy, holds a listed read of P in a thread-local object, which outlives the
// hand-back: the read still refuses T the write lock, holds WP back until released, and T reads
// P again, listed, once it is.
TEST(LockSchedulesThreadLocals, ListedReadsAtAThreadsEnd) {
  Scene scene("listed reads at a thread's end", {"P", "Q1", "Q2"});
  scene.thread("T", [](SceneRun& run) {
    struct Kept {
      SceneRun* run = nullptr;
      std::optional<Reading> first;
      std::optional<Reading> second;
      std::optional<Reading> listed;
      ~Kept() {
        run->raise("T handed back");
        run->awaitWriterWaiting("WP", "P");
        {
          Writing const write(*run, "P");
          run->check(write.refusal() == "write lock requested while holding a read lock",
                     "T's listed read refuses it the write lock");
        }
        listed.reset();
        Reading const again(*run, "P");
      }
    };
    thread_local Kept kept;
    kept.run = &run;
    kept.first.emplace(run, "Q1");
    kept.second.emplace(run, "Q2");
    kept.listed.emplace(run, "P");
  });
  scene.ownSystemThread("T");
  scene.thread("WP", [](SceneRun& run) {
    run.await("T handed back");
    Writing const write(run, "P");
  });
  EXPECT_TRUE(scene.explore({.bound = 3}));
}

// What A's thread-local object, which holds P's last owner and no read, does once B holds a
// read of P through the record A handed back: ask for P's write lock, which waits for B's read
// and is then granted, or let go of P, whose lock dies once B's read is released.
struct LateUse {
  char const* name;
  bool writes;
};
constexpr LateUse kLateUses[] = {
    {"lets go of the project", false},
    {"asks for the write lock", true},
};
// Whether B holds its read in its body, with the record, or in a thread-local object, once it
// has handed the record back in turn; and whether its guard reaches P's lock through the project,
// keeping an owner of P until the read ends, or (after a first read) through the slot keyed to P,
// keeping none: only then may P die while B reads.
struct BReads {
  char const* name;
  bool afterItsEnd;
  bool keyed;
};
constexpr BReads kBReads[] = {
    {"B using the record", false, false},
    {"B having handed it back", true, false},
    {"B using the record, keyed", false, true},
    {"B having handed it back, keyed", true, true},
};

// A reads P, ends, and hands its record back; its thread-local object runs on while B takes that
// record and reads P. B's read is B's alone: it refuses A nothing, and holds back A's write and
// P's death until released.
TEST(LockSchedulesThreadLocals, ARecordTakenWhileAnEndedThreadsObjectsRun) {
  for (LateUse const& use : kLateUses) {
    for (BReads const& reads : kBReads) {
      Scene scene(std::string("a record taken while an ended thread's objects run: A ") + use.name +
                      ", " + reads.name,
                  {"P"});
      scene.thread("A", [writes = use.writes](SceneRun& run) {
        struct Kept {
          SceneRun* run = nullptr;
          bool writes = false;
          std::shared_ptr<ThreadSafe const> owner;
          ~Kept() {
            run->raise("A handed back");
            run->await("B reads");
            if (writes) {
              Writing const write(*run, "P");
              run->check(write.refusal().empty(), "A is not refused the write lock for B's read");
            } else {
              owner.reset();
            }
            run->raise("A done");
          }
        };
        thread_local Kept kept;
        kept.run = &run;
        kept.writes = writes;
        kept.owner = run.takeOver("P");
        Reading const read(run, "P");
      });
      scene.thread("B", [afterItsEnd = reads.afterItsEnd, keyed = reads.keyed](SceneRun& run) {
        // Until A waits for B's read, or is done.
        auto const holdUntilAWaits = [&run] {
          run.awaitThat([&run] { return run.sleeps("A") || run.raised("A done"); },
                        "A waiting, or done");
        };
        struct Kept {
          SceneRun* run = nullptr;
          std::function<void()> hold;
          std::optional<Reading> read;
          ~Kept() {
            run->raise("B reads");
            hold();
          }
        };
        run.await("A handed back");
        if (afterItsEnd) {
          thread_local Kept kept;
          if (keyed) {
            Reading const first(run, "P");
          }
          kept.run = &run;
          kept.hold = holdUntilAWaits;
          kept.read.emplace(run, "P");
        } else {
          if (keyed) {
            Reading const first(run, "P");
          }
          Reading const read(run, "P");
          run.raise("B reads");
          holdUntilAWaits();
        }
      });
      scene.ownSystemThread("A").ownSystemThread("B");
      EXPECT_TRUE(scene.explore({.bound = 3})) << use.name << ", " << reads.name;
    }
  }
}

}  // namespace
}  // namespace Orvanta::testing
