/*
 * Checks that a list bound to a project holds the project's lock as long as the list or a copy of
 * it lives, whichever thread the last copy dies on. The blocking tests run a writer thread into
 * that lock, then drop the last copy and expect the write to go through. The others cover the
 * order in which lock and elements go, lists built under the writer's own lock, and projects that
 * have already gone.
 */
#include "orvanta/model/MTVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"
#include "support/threads/WriterThread.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::Signal;
using testing::WriterThread;

using Parts = MTVector<std::shared_ptr<int const>>;

TEST(MTVector, AWriterOnAnotherThreadWaitsUntilTheLastCopyIsGone) {
  auto project = std::make_shared<FakeProject>();
  auto list = std::make_unique<Parts>(project);
  WriterThread writer(*project->mutex());
  std::optional<Parts> copy(*list);
  // From here the copy alone can hold the writer back, which shows that copying takes a hold of
  // its own.
  list.reset();
  // The copy is empty, and still holds the lock.
  ASSERT_TRUE(copy->empty());
  writer.start();
  ASSERT_TRUE(writer.isWaiting());
  copy.reset();
  EXPECT_TRUE(writer.hasWritten());
}

TEST(MTVector, TheLastCopyMayDieOnAnotherThread) {
  auto project = std::make_shared<FakeProject>();
  Signal copied;
  Signal release;
  // Declared after the signals, so that an early return joins the thread before they are
  // destroyed.
  std::jthread holder;
  {
    Parts list(project);
    list.push_back(std::make_shared<int const>(1));
    holder = std::jthread([&, copy = list]() mutable {
      copied.set();
      EXPECT_TRUE(release.wait());
      EXPECT_EQ(*copy.front(), 1);
      // This drops the elements, not the lock: that goes when the thread's closure, which owns the
      // copy, is destroyed.
      copy.clear();
    });
    ASSERT_TRUE(copied.wait());
  }
  WriterThread writer(*project->mutex());
  writer.start();
  ASSERT_TRUE(writer.isWaiting());
  release.set();
  EXPECT_TRUE(writer.hasWritten());
}

// A part whose last owner is the list dies after the list's lock was released: by then its
// thread may take the write lock again.
struct Part {
  explicit Part(ReadWriteMutex& mutex) : mutex(mutex) {}
  // If the list still held its lock here, this thread's request to write would throw, and the flag
  // would record false.
  ~Part() {
    try {
      ReadWriteMutex::ScopedWriteLock lock(mutex);
      *lockFreeWhenDying = true;
    } catch (OrvantaException const&) {
      *lockFreeWhenDying = false;
    }
  }
  ReadWriteMutex& mutex;
  std::shared_ptr<bool> lockFreeWhenDying = std::make_shared<bool>(false);
};

TEST(MTVector, TheLockIsReleasedBeforeTheElements) {
  auto project = std::make_shared<FakeProject>();
  std::shared_ptr<bool> lockFreeWhenDying;
  {
    MTVector<std::shared_ptr<Part const>> list(project);
    auto part = std::make_shared<Part>(*project->mutex());
    lockFreeWhenDying = part->lockFreeWhenDying;
    // The move leaves the list as sole owner, so the part dies with it; the shared flag outlives
    // both.
    list.push_back(std::move(part));
  }
  EXPECT_TRUE(*lockFreeWhenDying);
}

TEST(MTVector, TheWriterBuildsListsAndTheListKeepsItsProjectAlive) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<FakeProject> const watch = project;
  {
    ReadWriteMutex::ScopedWriteLock command(*project->mutex());
    Parts list(project);
    list.push_back(std::make_shared<int const>(7));
    EXPECT_EQ(list.size(), 1u);
  }
  auto list = std::make_unique<Parts>(project);
  // The list is now what keeps the project alive.
  project.reset();
  EXPECT_FALSE(watch.expired());
  list.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(MTVector, AProjectThatIsGoneIsRefused) {
  auto project = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> const handle = project;
  project.reset();
  EXPECT_THROW(Parts{handle}, DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(Parts{std::weak_ptr<ThreadSafe const>()}, OrvantaException);
}

}  // namespace
}  // namespace Orvanta
