#include "orvanta/model/detail/lock/ReaderRecord.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/project/WatchedProject.h"
#include "support/threads/FinishesWithin.h"
#include "support/threads/Sanitizers.h"
#include "support/threads/Signal.h"
#include "support/threads/WriterThread.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_TEST_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_TEST_LEAK_CHECKS 1
#endif
#endif
#if defined(ORVANTA_TEST_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace Orvanta::detail {
namespace {

using testing::eventually;
using testing::FailingAllocations;
using testing::FakeProject;
using testing::Signal;
using testing::WatchedProject;
using testing::WriterThread;
using ReadLock = ReadWriteMutex::ScopedReadLock;
using WriteLock = ReadWriteMutex::ScopedWriteLock;

// The records threads have taken and not handed back, or that still hold reads; every record
// made so far; and how many the registry's list has room for.
struct RecordCounts {
  std::size_t inUse = 0;
  std::size_t made = 0;
  std::size_t room = 0;
};

RecordCounts recordCounts() {
  ReaderRegistry& registry = ReaderRegistry::instance();
  AnnotatedLock const lock(registry.mutex);
  RecordCounts counts;
  for (ReaderRecord const* record : registry.records) {
    counts.inUse += record->inUse || record->holdsReads() ? 1 : 0;
  }
  counts.made = registry.records.size();
  counts.room = registry.records.capacity();
  return counts;
}

// The project a thread reads from its thread-specific data's destructor.
std::shared_ptr<FakeProject> gReadAtDataEnd;

// Reads the project twice, nested, from a thread-specific data's destructor. A thread's first
// read registers the clean-up of a thread-local object, which the C++ runtime takes but, this
// late, never runs nor frees (a few bytes of the C library's): the leak checker is told to ignore
// what it allocates meanwhile. The record's own hand-back is what the test checks.
void readAtDataEnd(void* /*value*/) {
#if defined(ORVANTA_TEST_LEAK_CHECKS)
  __lsan_disable();
#endif
  {
    ProjectReadLock const lock(gReadAtDataEnd);
    ProjectReadLock const nested(gReadAtDataEnd);
  }
#if defined(ORVANTA_TEST_LEAK_CHECKS)
  __lsan_enable();
#endif
}

// A thread whose first read, or whose only read after its thread-local objects have ended,
// comes in a destructor of its POSIX thread-specific data hands its record back all the same:
// no record stays taken, however many such threads end, and the reads made there are let go.
TEST(ReaderRecord, AThreadReadingAsItsThreadSpecificDataEndsHandsItsRecordBack) {
  pthread_key_t key{};
  ASSERT_EQ(pthread_key_create(&key, readAtDataEnd), 0);
  gReadAtDataEnd = std::make_shared<FakeProject>();
  for (bool const readBefore : {false, true}) {
    SCOPED_TRACE(readBefore ? "the thread read before" : "the thread's first read");
    std::size_t const inUse = recordCounts().inUse;
    for (int thread = 0; thread < 20; ++thread) {
      std::jthread([&] {
        if (readBefore) {
          ProjectReadLock const lock(gReadAtDataEnd);
        }
        pthread_setspecific(key, &key);
      }).join();
    }
    EXPECT_EQ(recordCounts().inUse, inUse);
    WriterThread writer(*gReadAtDataEnd->mutex());
    writer.start();
    EXPECT_TRUE(writer.hasWritten());
  }
  gReadAtDataEnd.reset();
  pthread_key_delete(key);
}

// Keeps threads that each hold a record until it ends, until one of them had to make a new
// record: then no record is free. With `Until::kListFull`, goes on until the registry's list is
// full as well, so that the next thread's first read makes a record and grows the list.
class EveryRecordTaken {
 public:
  enum class Until { kOneMade, kListFull };

  explicit EveryRecordTaken(Until until) {
    std::size_t const made = recordCounts().made;
    for (RecordCounts counts = recordCounts();
         counts.made == made || (until == Until::kListFull && counts.made < counts.room);
         counts = recordCounts()) {
      Signal* const taken = &signals_.emplace_back();
      holders_.emplace_back([this, taken] {
        ReaderRecord::current();
        taken->set();
        EXPECT_TRUE(end_.wait());
      });
      EXPECT_TRUE(taken->wait());
    }
  }
  ~EveryRecordTaken() { end_.set(); }

  EveryRecordTaken(EveryRecordTaken const&) = delete;
  EveryRecordTaken& operator=(EveryRecordTaken const&) = delete;

 private:
  Signal end_;
  std::deque<Signal> signals_;
  std::vector<std::jthread> holders_;
};

// A thread whose first read cannot make its record, whichever allocation fails, is refused with
// `std::bad_alloc` having taken and counted nothing: no record stays in use, a writer gets in,
// and the thread's next read takes a record and holds the lock.
TEST(ReaderRecord, AllocationFailingAsAThreadTakesItsFirstRecordLeavesNothingTakenOrCounted) {
  auto const project = std::make_shared<FakeProject>();
  int points = 0;
  for (int allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    EveryRecordTaken const taken(EveryRecordTaken::Until::kListFull);
    RecordCounts const before = recordCounts();
    int refused = 0;
    bool readAgain = false;
    std::jthread([&] {
      bool threw = false;
      {
        FailingAllocations const failing(allowed, FailingAllocations::Refuse::one);
        try {
          ProjectReadLock const lock(project);
        } catch (std::bad_alloc const&) {
          threw = true;
        }
        refused = failing.refused();
      }
      // Refused exactly when an allocation failed: a read let through without its record is no
      // refusal.
      EXPECT_EQ(threw, refused > 0) << "refused allocations: " << refused;
      EXPECT_EQ(ReaderRecord::existing() == nullptr, refused > 0);
      EXPECT_EQ(recordCounts().inUse, before.inUse + (refused == 0 ? 1 : 0));
      WriterThread writer(*project->mutex());
      writer.start();
      EXPECT_TRUE(writer.hasWritten()) << "a refused read was left counted";
      WriterThread heldOut(*project->mutex());
      ProjectReadLock const lock(project);
      heldOut.start();
      readAgain = heldOut.isWaiting();
    }).join();
    EXPECT_TRUE(readAgain);
    EXPECT_EQ(recordCounts().inUse, before.inUse);
    if (refused == 0) {
      break;
    }
    ++points;
  }
  EXPECT_EQ(points, 2) << "a thread's first record grows the registry's list and is made";
}

// A thread's end allocates nothing: with every allocation refused as its thread-local objects
// end, it hands its record back, and the guards those objects hold (nested in keyed and listed
// holders, which end first) end in turn, leaving nothing counted.
TEST(ReaderRecord, AThreadEndsWithoutAllocating) {
  auto const project = std::make_shared<FakeProject>();
  std::vector<std::shared_ptr<FakeProject>> busy;  // more than a thread keeps counters for
  for (std::size_t i = 0; i < 2 * kReaderSlots; ++i) {
    busy.push_back(std::make_shared<FakeProject>());
  }
  for (bool const listed : {false, true}) {
    SCOPED_TRACE(listed ? "listed" : "keyed");
    std::size_t const inUse = recordCounts().inUse;
    int attempts = -1;
    std::jthread([&] {
      struct Kept {
        int* attempts = nullptr;
        std::optional<FailingAllocations> failing;
        std::deque<ProjectReadLock> busy;
        std::optional<ProjectReadLock> holder;
        std::optional<ProjectReadLock> nested;
        ~Kept() {
          holder.reset();
          nested.reset();
          busy.clear();
          *attempts = failing->refused();
        }
      };
      // Made before the thread's first read, so that it ends after the record is handed back.
      thread_local Kept kept;
      kept.attempts = &attempts;
      for (std::size_t i = 0; listed && i < busy.size(); ++i) {
        kept.busy.emplace_back(busy[i]);
      }
      kept.holder.emplace(project);
      kept.nested.emplace(project);
      kept.failing.emplace(0);
    }).join();
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(recordCounts().inUse, inUse);
    WriterThread writer(*project->mutex());
    writer.start();
    EXPECT_TRUE(writer.hasWritten());
  }
}

// Scenes of a thread's end run each in a child process, which the watchdog ends if a thread never
// does. A child takes the failures its test recorded before it was made for its own, so a test
// gathers the verdicts of its scenes before it reports any.
constexpr std::chrono::seconds kSceneBound{20};

// The index of the slot of `record` through which it reads `mutex`; kSlots when none does.
std::size_t slotReading(ReaderRecord const& record, ReadWriteMutex const& mutex) {
  auto const address = reinterpret_cast<std::uintptr_t>(&mutex);
  for (std::size_t i = 0; i < ReaderRecord::kSlots; ++i) {
    if (record.slots[i].lock.load() == address && record.slots[i].held() > 0) {
      return i;
    }
  }
  return ReaderRecord::kSlots;
}

// Read locks of locks of their own in every slot of the calling thread, each released on its
// own: a thread made to read through the list of reading threads, or through one chosen slot.
class BusySlots {
 public:
  BusySlots() {
    for (std::size_t i = 0; i < ReaderRecord::kSlots; ++i) {
      reads_[i].emplace(mutexes_[i]);
    }
  }
  // Frees the slot at `index` of the calling thread's record.
  void free(std::size_t index) {
    ReaderRecord const& record = *ReaderRecord::existing();
    for (std::size_t i = 0; i < ReaderRecord::kSlots; ++i) {
      if (slotReading(record, mutexes_[i]) == index) {
        reads_[i].reset();
      }
    }
  }

 private:
  std::array<ReadWriteMutex, ReaderRecord::kSlots> mutexes_;
  std::array<std::optional<ReadLock>, ReaderRecord::kSlots> reads_;  // released first
};

// What the record's queries answer on one thread about a reading thread's record and the slot
// it bound to a project's lock.
struct RecordAnswers {
  bool isCallers = false;
  bool mayCountOwn = false;
  bool readsTheLock = false;
  bool holdsReads = false;
  int readersOfTheLock = 0;  // as a writer counts them
};

std::string describeRecordAnswers(RecordAnswers const& answers) {
  std::ostringstream text;
  text << std::boolalpha << "the caller's: " << answers.isCallers
       << ", may count in the slot: " << answers.mayCountOwn
       << ", reads the lock: " << answers.readsTheLock << ", holds reads: " << answers.holdsReads
       << ", readers of the lock: " << answers.readersOfTheLock;
  return text.str();
}

RecordAnswers askAboutRecord(ReaderRecord const& record, ReaderSlot const& slot,
                             ReadWriteMutex const& mutex) {
  auto const address = reinterpret_cast<std::uintptr_t>(&mutex);
  ReaderRegistry& registry = ReaderRegistry::instance();
  AnnotatedLock const lock(registry.mutex);
  return {ReaderRecord::isCallers(record), ReaderRecord::mayCountOwn(slot),
          ReaderRegistry::reads(record, address), record.holdsReads(), registry.readersOf(address)};
}

// What the reading thread holds while the queries are asked.
enum class RecordState {
  kReadOnce,  // a guard that has ended
  kGuard,
  kWriteLockAndGuard,  // the writer's read is a level of its write lock, not counted in a slot
  kSharedReadHandedOut,
  kEndedWithThreadLocalGuard,  // asked as the thread-local object ends, after the hand-back
};

struct RecordQueryCase {
  char const* name;
  RecordState state;
  RecordAnswers fromReader;  // asked on the reading thread
  RecordAnswers fromOther;   // asked meanwhile on another thread, which has a record of its own
};

constexpr std::array<RecordQueryCase, 5> kRecordQueryCases{{
    {"a guard that has ended", RecordState::kReadOnce, {true, true, false, false, 0}, {}},
    {"a guard", RecordState::kGuard, {true, true, true, true, 1}, {false, false, true, true, 1}},
    {"the write lock and a guard",
     RecordState::kWriteLockAndGuard,
     {true, true, false, false, 0},
     {}},
    {"a shared read handed out",
     RecordState::kSharedReadHandedOut,
     {true, true, true, true, 1},
     {false, false, true, true, 1}},
    {"an ended thread's thread-local guard",
     RecordState::kEndedWithThreadLocalGuard,
     {true, true, true, true, 1},
     {false, false, true, true, 1}},
}};

// The slot of `record` bound to `mutex`, or null.
ReaderSlot const* slotBoundTo(ReaderRecord const& record, ReadWriteMutex const& mutex) {
  for (ReaderSlot const& slot : record.slots) {
    if (slot.lock.load() == reinterpret_cast<std::uintptr_t>(&mutex)) {
      return &slot;
    }
  }
  return nullptr;
}

// The record's queries, asked about a reading thread's record on that thread and on another,
// while the reading thread holds a read, writes, holds nothing, has handed a read out, or has
// ended: only the reading thread is told the record is its own, also after the hand-back; what
// the record reads is the same whoever asks.
TEST(ReaderRecord, ItsQueriesAnswerForTheThreadThatAsks) {
  for (RecordQueryCase const& scene : kRecordQueryCases) {
    SCOPED_TRACE(scene.name);
    auto const project = std::make_shared<FakeProject>();
    ReadWriteMutex& mutex = *project->mutex();
    std::shared_ptr<ProjectReadLock const> shared;
    ReaderRecord const* record = nullptr;
    ReaderSlot const* slot = nullptr;
    Signal holding;
    Signal ask;
    RecordAnswers fromReader;
    std::jthread reader([&] {
      struct Kept {
        std::optional<ProjectReadLock> guard;
        std::function<void()> atEnd;
        ~Kept() {
          if (atEnd) {
            atEnd();
          }
        }
      };
      // Made before the thread's first read, so that it ends after the record is handed back.
      thread_local Kept kept;
      std::optional<WriteLock> write;
      std::optional<ProjectReadLock> guard;
      switch (scene.state) {
        case RecordState::kReadOnce: {
          ProjectReadLock const once(project);
          break;
        }
        case RecordState::kGuard:
          guard.emplace(project);
          break;
        case RecordState::kWriteLockAndGuard:
          write.emplace(mutex);
          guard.emplace(project);
          break;
        case RecordState::kSharedReadHandedOut:
          shared = ProjectReadLock::share(project);
          break;
        case RecordState::kEndedWithThreadLocalGuard:
          kept.guard.emplace(project);
          break;
      }
      record = ReaderRecord::existing();
      slot = slotBoundTo(*record, mutex);
      auto const answer = [&] {
        holding.set();
        if (ask.wait()) {
          fromReader = askAboutRecord(*record, *slot, mutex);
        }
      };
      if (scene.state == RecordState::kEndedWithThreadLocalGuard) {
        kept.atEnd = answer;
      } else {
        answer();
      }
    });
    ASSERT_TRUE(holding.wait());
    ASSERT_NE(slot, nullptr) << "no slot bound to the lock";
    RecordAnswers fromOther;
    std::jthread([&] {
      static_cast<void>(ReaderRecord::current());
      fromOther = askAboutRecord(*record, *slot, mutex);
    }).join();
    ask.set();
    reader.join();
    shared.reset();
    EXPECT_EQ(describeRecordAnswers(fromReader), describeRecordAnswers(scene.fromReader))
        << "asked by the reading thread";
    EXPECT_EQ(describeRecordAnswers(fromOther), describeRecordAnswers(scene.fromOther))
        << "asked by another thread";
  }
}

// Guards that a thread-local object holds, one nested in the other, end after their thread has
// handed its record back: each nested guard then takes a read of its own, so that the project and
// its lock outlive the last of the reads, whichever ends first and whenever another thread lets go
// of the project's last owner meanwhile.
enum class HolderKind {
  kKeyed,              // reads through the slot its thread keyed to the project, keeping no owner
  kThroughProject,     // the thread's first read: found through the project, keeping an owner
  kListed,             // the thread's slots were all busy: reads through the list of threads
  kKeyedBesideShared,  // keyed, counted in the slot of a shared read, the project's last owner
};

// When another thread lets go of the project's last owner: the project's own pointer, or the
// shared read that the ending thread handed out.
enum class LastOwnerGoes { kBeforeTheFirstEnd, kBetweenTheEnds };

struct ThreadEndCase {
  char const* name;
  HolderKind holder;
  bool holderEndsFirst;
  LastOwnerGoes lastOwnerGoes;
};

constexpr std::array<ThreadEndCase, 16> kThreadEndCases{{
    {"keyed holder, ending first, owner gone before", HolderKind::kKeyed, true,
     LastOwnerGoes::kBeforeTheFirstEnd},
    {"keyed holder, ending first, owner gone between", HolderKind::kKeyed, true,
     LastOwnerGoes::kBetweenTheEnds},
    {"keyed holder, ending last, owner gone before", HolderKind::kKeyed, false,
     LastOwnerGoes::kBeforeTheFirstEnd},
    {"keyed holder, ending last, owner gone between", HolderKind::kKeyed, false,
     LastOwnerGoes::kBetweenTheEnds},
    {"holder through the project, ending first, owner gone before", HolderKind::kThroughProject,
     true, LastOwnerGoes::kBeforeTheFirstEnd},
    {"holder through the project, ending first, owner gone between", HolderKind::kThroughProject,
     true, LastOwnerGoes::kBetweenTheEnds},
    {"holder through the project, ending last, owner gone before", HolderKind::kThroughProject,
     false, LastOwnerGoes::kBeforeTheFirstEnd},
    {"holder through the project, ending last, owner gone between", HolderKind::kThroughProject,
     false, LastOwnerGoes::kBetweenTheEnds},
    {"listed holder, ending first, owner gone before", HolderKind::kListed, true,
     LastOwnerGoes::kBeforeTheFirstEnd},
    {"listed holder, ending first, owner gone between", HolderKind::kListed, true,
     LastOwnerGoes::kBetweenTheEnds},
    {"listed holder, ending last, owner gone before", HolderKind::kListed, false,
     LastOwnerGoes::kBeforeTheFirstEnd},
    {"listed holder, ending last, owner gone between", HolderKind::kListed, false,
     LastOwnerGoes::kBetweenTheEnds},
    {"keyed holder beside a shared read, ending first, shared read gone before",
     HolderKind::kKeyedBesideShared, true, LastOwnerGoes::kBeforeTheFirstEnd},
    {"keyed holder beside a shared read, ending first, shared read gone between",
     HolderKind::kKeyedBesideShared, true, LastOwnerGoes::kBetweenTheEnds},
    {"keyed holder beside a shared read, ending last, shared read gone before",
     HolderKind::kKeyedBesideShared, false, LastOwnerGoes::kBeforeTheFirstEnd},
    {"keyed holder beside a shared read, ending last, shared read gone between",
     HolderKind::kKeyedBesideShared, false, LastOwnerGoes::kBetweenTheEnds},
}};

// Makes the holder and the nested guard of `scene` on the calling thread, which has not read
// `project` yet; a shared read it makes first becomes `lastOwner`.
void makeHolderAndNested(ThreadEndCase const& scene, std::weak_ptr<ThreadSafe const> const& project,
                         ReadWriteMutex const& mutex, std::optional<ProjectReadLock>& holder,
                         std::optional<ProjectReadLock>& nested,
                         std::shared_ptr<void const>& lastOwner) {
  if (scene.holder == HolderKind::kListed) {
    BusySlots busy;
    holder.emplace(project);
    EXPECT_EQ(slotReading(*ReaderRecord::existing(), mutex), ReaderRecord::kSlots)
        << scene.name << ": the holder reads through a slot";
    busy.free(0);  // the nested guard finds the holder through the slot it binds
    nested.emplace(project);
    return;
  }
  if (scene.holder != HolderKind::kThroughProject) {
    ProjectReadLock const keys(project);
  }
  if (scene.holder == HolderKind::kKeyedBesideShared) {
    lastOwner = ProjectReadLock::share(project);
  }
  holder.emplace(project);
  nested.emplace(project);
  ReaderRecord const& record = *ReaderRecord::existing();
  std::size_t const slot = slotReading(record, mutex);
  ASSERT_LT(slot, ReaderRecord::kSlots) << scene.name;
  EXPECT_EQ(record.slots[slot].held(), scene.holder == HolderKind::kKeyedBesideShared ? 2 : 1)
      << scene.name << ": the reads counted in the holder's slot";
}

// A thread ends with a holder and a nested guard in a thread-local object; they end one after
// the other, and before or between the two ends another thread lets go of the project's last
// owner. The lock dies only once both guards have ended.
void endWithNestedGuards(ThreadEndCase const& scene) {
  std::atomic<bool> lockGone{false};
  auto project = std::make_shared<WatchedProject>(lockGone);
  std::weak_ptr<ThreadSafe const> const handle = project;
  ReadWriteMutex const& mutex = *project->mutex();
  std::shared_ptr<void const> lastOwner = project;
  Signal ending;
  Signal endFirst;
  Signal firstEnded;
  Signal endSecond;
  std::jthread reader([&] {
    struct Kept {
      std::optional<ProjectReadLock> holder;
      std::optional<ProjectReadLock> nested;
      std::function<void()> atEnd;
      ~Kept() {
        if (atEnd) {
          atEnd();
        }
      }
    };
    // Made before the thread's first read, so that it ends after the record is handed back.
    thread_local Kept kept;
    makeHolderAndNested(scene, handle, mutex, kept.holder, kept.nested, lastOwner);
    kept.atEnd = [&] {
      ending.set();
      if (!endFirst.wait()) {
        return;
      }
      (scene.holderEndsFirst ? kept.holder : kept.nested).reset();
      EXPECT_FALSE(lockGone) << scene.name << ": the lock died as the first guard ended";
      firstEnded.set();
      if (endSecond.wait()) {
        (scene.holderEndsFirst ? kept.nested : kept.holder).reset();
      }
    };
  });
  ASSERT_TRUE(ending.wait());
  project.reset();
  Signal released;
  std::jthread releaser;
  auto const releaseTheLastOwner = [&] {
    releaser = std::jthread([&] {
      lastOwner.reset();
      released.set();
    });
    // Either the owner goes at once (a guard keeps the project), or the lock's death waits for
    // the reads left.
    EXPECT_TRUE(eventually([&] { return released.isSet() || ReaderRegistry::waiting.load() > 0; }));
    EXPECT_FALSE(lockGone) << "the lock died with a read of the ended thread held";
  };
  if (scene.lastOwnerGoes == LastOwnerGoes::kBeforeTheFirstEnd) {
    releaseTheLastOwner();
  }
  endFirst.set();
  ASSERT_TRUE(firstEnded.wait());
  if (scene.lastOwnerGoes == LastOwnerGoes::kBetweenTheEnds) {
    releaseTheLastOwner();
  }
  endSecond.set();
  reader.join();
  releaser.join();
  EXPECT_TRUE(lockGone) << "the lock outlived every read and owner";
}

TEST(ReaderRecord, NestedGuardsOfAThreadLocalObjectKeepTheProjectUntilTheLastEnds) {
  std::vector<std::string> failed;
  for (ThreadEndCase const& scene : kThreadEndCases) {
    if (!testing::finishesWithin(kSceneBound, [&] {
          SCOPED_TRACE(scene.name);
          endWithNestedGuards(scene);
        })) {
      failed.emplace_back(scene.name);
    }
  }
  EXPECT_EQ(failed, std::vector<std::string>{}) << "scenes that failed, crashed or never ended";
}

// How an ended thread's only read left is held.
enum class LeftRead {
  kShared,            // a shared read the thread handed to another thread, released there
  kThreadLocalGuard,  // a guard that a thread-local object releases as the thread ends
};

// Whether a thread has taken `record` since its thread handed it back.
bool takenAgain(ReaderRecord const& record) {
  AnnotatedLock const lock(ReaderRegistry::instance().mutex);
  return record.inUse;
}

// A thread ends whose only read left is in the slot at `index` of its record. While that read
// is held, no new thread takes the record, though new threads take every free record before
// they make one, and a writer of the lock waits; once it is released, the writer enters.
void endReadingInSlot(std::size_t index, LeftRead left) {
  auto const project = std::make_shared<FakeProject>();
  ReadWriteMutex& mutex = *project->mutex();
  std::shared_ptr<ProjectReadLock const> shared;
  ReaderRecord const* recordOfReader = nullptr;
  Signal ended;
  Signal release;
  std::jthread reader([&] {
    struct Kept {
      std::optional<ProjectReadLock> guard;
      std::function<void()> atEnd;
      ~Kept() {
        if (atEnd) {
          atEnd();
        }
      }
    };
    // Made before the thread's first read, so that it ends after the record is handed back.
    thread_local Kept kept;
    {
      BusySlots busy;
      busy.free(index);
      if (left == LeftRead::kShared) {
        shared = ProjectReadLock::share(project);
      } else {
        kept.guard.emplace(project);
      }
      recordOfReader = ReaderRecord::existing();
      EXPECT_EQ(slotReading(*recordOfReader, mutex), index) << "the read's slot";
    }
    kept.atEnd = [&] {
      ended.set();
      if (left == LeftRead::kThreadLocalGuard && release.wait()) {
        kept.guard.reset();
      }
    };
  });
  ASSERT_TRUE(ended.wait());
  {
    EveryRecordTaken const everyRecord(EveryRecordTaken::Until::kOneMade);
    EXPECT_FALSE(takenAgain(*recordOfReader)) << "a new thread took the ended thread's record";
  }
  std::atomic<bool> written{false};
  std::jthread writer([&] {
    WriteLock const write(mutex);
    written = true;
  });
  EXPECT_TRUE(eventually([&] { return written || mutex.waitingWriters() == 1; }));
  EXPECT_FALSE(written) << "a writer entered while the ended thread's read was held";
  if (left == LeftRead::kShared) {
    shared.reset();
  } else {
    release.set();
  }
  writer.join();
  EXPECT_TRUE(written);
}

TEST(ReaderRecord, AnEndedThreadsLastReadInAnySlotHoldsItsRecordAndKeepsWritersOut) {
  // The cases run one after another in one child process, where the records free at its start
  // stay taken throughout: each case's threads then take only the few records the cases before
  // it handed back. Taking every free record costs a thread each, and the tests run before this
  // one may have left hundreds.
  EXPECT_TRUE(testing::finishesWithin(kSceneBound, [] {
    EveryRecordTaken const takenBefore(EveryRecordTaken::Until::kOneMade);
    for (std::size_t index = 0; index < ReaderRecord::kSlots; ++index) {
      for (LeftRead left : {LeftRead::kShared, LeftRead::kThreadLocalGuard}) {
        SCOPED_TRACE("slot " + std::to_string(index) + ", " +
                     (left == LeftRead::kShared ? "a shared read" : "a thread-local guard"));
        endReadingInSlot(index, left);
      }
    }
  })) << "the scenes failed, crashed or never ended";
}

// The key whose destructor reads in a later round (`readInItsRound`).
pthread_key_t gRoundsKey{};

// Given the rounds of destructors left until the read, sets the key's value again for the next
// round until the last of them, and then reads the project as `readAtDataEnd` does.
void readInItsRound(void* roundsLeft) {
  auto const left = reinterpret_cast<std::uintptr_t>(roundsLeft);
  if (left > 1) {
    pthread_setspecific(gRoundsKey, reinterpret_cast<void*>(left - 1));
    return;
  }
  readAtDataEnd(nullptr);
}

// A key whose destructor is `destructor`, with a greater index than every key made before it,
// the lock's among them: in each round of destructors it runs after the lock's, so that a first
// read there sets the lock's key for the next round only. The C library gives out the lowest free
// key: every free key is made, and all but the last freed.
pthread_key_t keyAfterEveryOther(void (*destructor)(void*)) {
  std::vector<pthread_key_t> keys;
  for (pthread_key_t key{}; pthread_key_create(&key, destructor) == 0;) {
    keys.push_back(key);
  }
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    pthread_key_delete(keys[i]);
  }
  return keys.back();
}

// A thread whose first read comes in any round of its thread-specific data's destructors, up to
// the last (PTHREAD_DESTRUCTOR_ITERATIONS), leaves no read counted and its record to the next
// thread that takes one. Every other record is held by a live thread, so that the ending thread
// makes the one record not held, or takes it, and the next thread must take it again rather than
// make one. ThreadSanitizer ends its own state of a thread in the last round, before the
// destructors of keys made after its own, where nothing may run under it: a first read in the
// last round, or in the round before, whose hand-back then runs in the last, is played only
// without it.
TEST(ReaderRecord, AThreadsFirstReadInAnyRoundOfItsKeysDestructorsLeavesItsRecordToTheNext) {
  constexpr std::uintptr_t kRounds =
      testing::kThreadSanitizer ? PTHREAD_DESTRUCTOR_ITERATIONS - 2 : PTHREAD_DESTRUCTOR_ITERATIONS;
  bool const passed = testing::finishesWithin(kSceneBound, [] {
    // Its threads' first reads make the lock's key, if no read had.
    EveryRecordTaken const everyRecord(EveryRecordTaken::Until::kOneMade);
    gRoundsKey = keyAfterEveryOther(readInItsRound);
    gReadAtDataEnd = std::make_shared<FakeProject>();
    for (std::uintptr_t round = 1; round <= kRounds; ++round) {
      SCOPED_TRACE("the first read in round " + std::to_string(round));
      std::jthread([round] {
        pthread_setspecific(gRoundsKey, reinterpret_cast<void*>(round));
      }).join();
      std::size_t const made = recordCounts().made;
      {
        WriterThread writer(*gReadAtDataEnd->mutex());
        writer.start();
        EXPECT_TRUE(writer.hasWritten()) << "a read was left counted";
      }
      std::jthread([] { static_cast<void>(ReaderRecord::current()); }).join();
      EXPECT_EQ(recordCounts().made, made)
          << "the next thread made a record: the ending thread's was kept";
    }
  });
  EXPECT_TRUE(passed) << "the scenes failed, crashed or never ended";
}

// A process whose keys of the C library's thread-specific data are all taken before the lock
// makes its own: a thread's first read is refused with the error the README names, having taken
// no record and changed no key; once a key is free, the next read makes the lock's and holds the
// lock. In a process of its own, where no read has made the lock's key yet.
TEST(ReaderRecordDeathTest, AFirstReadWithEveryKeyTakenIsRefusedAndChangesNoKey) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto const project = std::make_shared<FakeProject>();
        std::deque<pthread_key_t> keys;
        for (pthread_key_t key{}; pthread_key_create(&key, nullptr) == 0;) {
          pthread_setspecific(key, &keys.emplace_back(key));  // each key's value: its entry
        }
        std::string refusal = "none";
        try {
          ProjectReadLock const lock(project);
        } catch (std::system_error const& error) {
          refusal = error.what();
        }
        int changed = 0;
        for (pthread_key_t const& key : keys) {
          changed += pthread_getspecific(key) == &key ? 0 : 1;
        }
        pthread_key_t spare{};
        bool const oneFreed = pthread_key_create(&spare, nullptr) == 0;
        bool const taken = ReaderRecord::existing() != nullptr || recordCounts().inUse != 0;
        pthread_key_delete(keys.back());
        bool readOnceFree = false;
        {
          ProjectReadLock const lock(project);
          readOnceFree = ProjectReadLock::heldByInnermostGuard(project);
        }
        std::cerr << "refused: " << refusal << "\nkeys changed: " << changed
                  << "\na key freed: " << oneFreed << "\na record taken: " << taken
                  << "\nread once a key was free: " << readOnceFree << "\n";
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^refused: no thread-specific key left for the project lock: Resource temporarily "
      "unavailable\nkeys changed: 0\na key freed: 0\na record taken: 0\nread once a key was "
      "free: 1\n$");
}

// A thread whose slots are all bound takes the one idle slot for a new project's lock, wherever
// in the record that slot is: the read is counted there and keyed to the project, never listed
// while a slot was free. Each guard in turn ends and a new project is read in its place, so that
// every slot is the idle one once, whichever slot the round of the record starts from.
TEST(ReaderRecord, AThreadTakesItsOnlyIdleSlotForANewLockWhereverThatSlotIs) {
  std::vector<std::shared_ptr<FakeProject>> projects;
  for (std::size_t i = 0; i < 2 * kReaderSlots; ++i) {
    projects.push_back(std::make_shared<FakeProject>());
  }
  std::jthread([&] {
    std::vector<std::optional<ProjectReadLock>> guards(kReaderSlots);
    for (std::size_t i = 0; i < kReaderSlots; ++i) {
      guards[i].emplace(projects[i]);
      EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(projects[i])) << "read " << i;
    }
    for (std::size_t i = 0; i < kReaderSlots; ++i) {
      guards[i].reset();
      guards[i].emplace(projects[kReaderSlots + i]);
      EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(projects[kReaderSlots + i]))
          << "the read in place of read " << i << " is listed";
    }
  }).join();
}

}  // namespace
}  // namespace Orvanta::detail
