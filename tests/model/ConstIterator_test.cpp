/*
 * Checks a forward iterator over a standard container that holds its project's read lock for as
 * long as it or a copy exists. The fixture pairs the map's own iterators with the project to make
 * begin and end. The tests walk the map, then look at the lock from outside: a writer must wait
 * for the last copy, the holding thread itself is refused the write lock, and no iterator can be
 * made once the project is gone.
 */
#include "orvanta/model/ConstIterator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"
#include "support/threads/WriterThread.h"

namespace Orvanta {
namespace {

using testing::FailingAllocations;
using testing::FakeProject;
using testing::Signal;
using testing::WriterThread;

using Medias = std::map<long long, std::shared_ptr<std::string const>>;

static_assert(std::forward_iterator<ConstIterator<Medias>>);
// References and pointers lead straight to the map's elements, which is what permits the full
// forward category for older algorithms as well.
static_assert(std::is_same_v<ConstIterator<Medias>::reference, Medias::value_type const&>);
static_assert(std::is_same_v<ConstIterator<Medias>::pointer, Medias::value_type const*>);
static_assert(std::is_same_v<std::iterator_traits<ConstIterator<Medias>>::iterator_category,
                             std::forward_iterator_tag>);
// A value without a vtable.
static_assert(!std::is_polymorphic_v<ConstIterator<Medias>>);

class ConstIteratorTest : public ::testing::Test {
 protected:
  ConstIterator<Medias> begin() const { return {medias.cbegin(), project}; }
  ConstIterator<Medias> end() const { return {medias.cend(), project}; }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  Medias medias{{0, std::make_shared<std::string const>("a")},
                {10, std::make_shared<std::string const>("b")},
                {25, std::make_shared<std::string const>("c")}};
};

TEST_F(ConstIteratorTest, WalksTheContainerInItsOrder) {
  std::vector<long long> starts;
  std::string names;
  // The condition builds a new end iterator on each pass, so the read lock is asked for again
  // while this thread already holds it.
  for (auto it = begin(); it != end(); ++it) {
    starts.push_back(it->first);
    names += *(*it).second;
  }
  EXPECT_EQ(starts, (std::vector<long long>{0, 10, 25}));
  EXPECT_EQ(names, "abc");

  auto it = begin();
  auto const before = it++;
  EXPECT_EQ(before, begin());
  EXPECT_EQ(it->first, 10);
  EXPECT_NE(it, begin());
  EXPECT_EQ(it.position(), std::next(medias.cbegin()));
}

// Inside a share scope, as around every command, making, copying, stepping and dropping
// iterators needs no memory, so that a rollback can still walk the model.
TEST_F(ConstIteratorTest, InsideAShareScopeItNeedsNoMemory) {
  ProjectReadLock::ShareScope const scope(project);
  // The results are kept in plain variables and checked after the block, because an expectation
  // may itself allocate while allocations are made to fail.
  long long before = -1;
  long long after = -1;
  int refused = 0;
  {
    FailingAllocations const failing(0);
    auto it = begin();
    auto const copy = it++;
    before = copy->first;
    after = it->first;
    it = end();
    refused = failing.refused();
  }
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 10);
}

TEST_F(ConstIteratorTest, AWriterWaitsUntilTheLastCopyIsGoneOnWhicheverThread) {
  WriterThread writer(*project->mutex());
  std::optional<ConstIterator<Medias>> it(begin());
  Signal copied;
  Signal release;
  // The copy is made on the test's thread and moved into the closure, so the lock taken here is
  // last used on another thread.
  std::jthread holder([&, copy = *it] {
    copied.set();
    EXPECT_TRUE(release.wait());
    EXPECT_EQ(*copy->second, "a");
  });
  ASSERT_TRUE(copied.wait());
  // Dropped before the writer starts, which leaves the holder's copy as the one thing the writer
  // can be waiting for.
  it.reset();
  writer.start();
  ASSERT_TRUE(writer.isWaiting());
  release.set();
  EXPECT_TRUE(writer.hasWritten());
}

TEST_F(ConstIteratorTest, AThreadHoldingOneCannotTakeTheWriteLockAndAProjectGoneIsRefused) {
  {
    auto const it = begin();
    // Waiting here could never end, since this very thread would have to drop its read lock first;
    // the mutex throws instead.
    EXPECT_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()), OrvantaException);
  }
  EXPECT_NO_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()));
  // A default iterator holds no lock.
  ConstIterator<Medias> const singular;
  EXPECT_NO_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()));

  std::weak_ptr<ThreadSafe const> const handle = project;
  project.reset();
  // Making the iterator takes the lock, so an expired handle is refused in the constructor and not
  // at the first dereference.
  EXPECT_THROW(ConstIterator<Medias>(medias.cbegin(), handle),
               DanglingWeakPtrException<ThreadSafe const>);
}

}  // namespace
}  // namespace Orvanta
