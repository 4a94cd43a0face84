#include "orvanta/model/detail/lock/ReaderRecord.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/detail/lock/AnnotatedLock.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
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

using testing::FailingAllocations;
using testing::FakeProject;
using testing::Signal;
using testing::WriterThread;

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
// record and the registry's list is full: then no record is free, and the next thread's first
// read makes one and grows the list.
class EveryRecordTaken {
 public:
  EveryRecordTaken() {
    std::size_t const made = recordCounts().made;
    for (RecordCounts counts = recordCounts(); counts.made == made || counts.made < counts.room;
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
    EveryRecordTaken const taken;
    RecordCounts const before = recordCounts();
    int refused = 0;
    bool readAgain = false;
    std::jthread([&] {
      {
        FailingAllocations const failing(allowed, FailingAllocations::Refuse::one);
        try {
          ProjectReadLock const lock(project);
        } catch (std::bad_alloc const&) {
          EXPECT_EQ(ReaderRecord::existing(), nullptr);
        }
        refused = failing.refused();
      }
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

}  // namespace
}  // namespace Orvanta::detail
