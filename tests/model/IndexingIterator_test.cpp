/*
 * Checks an iterator that works by index: it keeps an owner, a position and an accessor function,
 * and calls the accessor when dereferenced. Effects is a small owner offering two forms of it. The
 * const form is also given the project and holds its read lock while it lives; the mutable form
 * gets no project and takes no lock. The tests compare the two forms while reading, while a writer
 * waits, while memory is refused and after the project is gone.
 */
#include "orvanta/model/IndexingIterator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/threads/WriterThread.h"

namespace Orvanta {
namespace {

using testing::FailingAllocations;
using testing::FakeProject;
using testing::WriterThread;

struct NamedEffect {
  std::string name;
};

// Lists its effects by index, as an effect list does.
class Effects {
 public:
  using ConstIterator = IndexingIterator<Effects const, std::shared_ptr<NamedEffect const>>;
  using Iterator = IndexingIterator<Effects, std::shared_ptr<NamedEffect>>;

  explicit Effects(std::weak_ptr<ThreadSafe const> project) : project_(std::move(project)) {}

  int numEffects() const { return static_cast<int>(effects_.size()); }
  // Borrows the mutable overload so that the range check is written once. That overload modifies
  // no member, and its result narrows to a pointer to const on return.
  std::shared_ptr<NamedEffect const> effectAtIndex(int index) const {
    return const_cast<Effects&>(*this).effectAtIndex(index);
  }
  std::shared_ptr<NamedEffect> effectAtIndex(int index) {
    // Valid indexes run from 0 to numEffects() - 1, so with two effects index 2 throws, as does a
    // negative one.
    if (index < 0 || index >= numEffects()) {
      throw IndexException(index);
    }
    return effects_[static_cast<std::size_t>(index)];
  }
  void add(std::string name) {
    effects_.push_back(std::make_shared<NamedEffect>(NamedEffect{name}));
  }

  ConstIterator effectBegin() const { return {*this, 0, project_, read}; }
  ConstIterator effectEnd() const { return {*this, numEffects(), project_, read}; }
  // Without a project there is no lock to take, so a caller can still get the write lock while
  // holding this iterator.
  Iterator effectBegin() { return {*this, 0, write}; }
  Iterator effectEnd() { return {*this, numEffects(), write}; }

 private:
  // Iterator positions are long long while effects are indexed by int, hence the cast in both
  // accessors.
  static std::shared_ptr<NamedEffect const> read(Effects const& owner, long long index) {
    return owner.effectAtIndex(static_cast<int>(index));
  }
  static std::shared_ptr<NamedEffect> write(Effects& owner, long long index) {
    return owner.effectAtIndex(static_cast<int>(index));
  }

  std::weak_ptr<ThreadSafe const> project_;
  std::vector<std::shared_ptr<NamedEffect>> effects_;
};

static_assert(std::forward_iterator<Effects::ConstIterator>);
static_assert(std::forward_iterator<Effects::Iterator>);
// Elements come by value, so the older algorithms see an input iterator.
static_assert(std::is_same_v<std::iterator_traits<Effects::ConstIterator>::iterator_category,
                             std::input_iterator_tag>);
// The arrow operator hands back the shared pointer itself, whose own arrow then reaches the
// effect, so it->name works on an element returned by value.
static_assert(std::is_same_v<Effects::ConstIterator::pointer, std::shared_ptr<NamedEffect const>>);
// A value without a vtable.
static_assert(!std::is_polymorphic_v<Effects::ConstIterator>);
static_assert(!std::is_polymorphic_v<Effects::Iterator>);

class IndexingIteratorTest : public ::testing::Test {
 protected:
  IndexingIteratorTest() {
    effects.add("blur");
    effects.add("tint");
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  Effects effects{project};
  // Calls through this reference pick the const overloads; on effects itself the mutable ones
  // would be chosen and no lock taken.
  Effects const& constEffects = effects;
};

TEST_F(IndexingIteratorTest, ReadsEachElementThroughTheAccessor) {
  std::vector<std::string> names;
  for (auto it = constEffects.effectBegin(); it != constEffects.effectEnd(); ++it) {
    names.push_back(it->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"blur", "tint"}));

  auto it = effects.effectBegin();
  auto const before = it++;
  EXPECT_EQ(before->name, "blur");
  // The step moved it from 0 to 1, while before still reads index 0.
  EXPECT_EQ(it.position(), 1);
  (*it)->name = "sepia";
  // The element is a copied shared pointer to the owner's effect, so the new name is visible
  // through the owner.
  EXPECT_EQ(effects.effectAtIndex(1)->name, "sepia");
  // Making the end iterator is fine; dereferencing it asks the accessor for index 2 of two
  // effects, and that throws.
  EXPECT_THROW(*effects.effectEnd(), IndexException);

  // The same position of another owner is another element.
  Effects other(project);
  EXPECT_NE(other.effectBegin(), effects.effectBegin());
  // With no effects both stand at position 0, so a loop over an empty owner ends before its first
  // pass.
  EXPECT_EQ(other.effectBegin(), other.effectEnd());
}

TEST_F(IndexingIteratorTest, OnlyTheConstFormHoldsTheReadLock) {
  {
    auto const mutableIt = effects.effectBegin();
    EXPECT_NO_THROW(ReadWriteMutex::ScopedWriteLock(*project->mutex()));
  }
  WriterThread writer(*project->mutex());
  std::optional<Effects::ConstIterator> it(constEffects.effectBegin());
  // Copied from the first iterator, which goes next: the writer must then wait for the copy alone.
  std::optional<Effects::ConstIterator> copy(*it);
  it.reset();
  writer.start();
  ASSERT_TRUE(writer.isWaiting());
  EXPECT_EQ((*copy)->name, "blur");
  copy.reset();
  EXPECT_TRUE(writer.hasWritten());
}

// Inside a share scope, as around every command, the const form needs no memory for its lock.
TEST_F(IndexingIteratorTest, InsideAShareScopeItNeedsNoMemory) {
  ProjectReadLock::ShareScope const scope(project);
  bool walked = false;
  int refused = 0;
  {
    FailingAllocations const failing(0);
    auto it = constEffects.effectBegin();
    auto const copy = it++;
    // The verdict goes into a bool checked later, since expectations may allocate. The iterator is
    // at 1 here, its copy at 0 and the end at 2.
    walked = copy != it && it != constEffects.effectEnd();
    refused = failing.refused();
  }
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(walked);
}

TEST_F(IndexingIteratorTest, AProjectThatIsGoneIsRefused) {
  project.reset();
  EXPECT_THROW(constEffects.effectBegin(), DanglingWeakPtrException<ThreadSafe const>);
  // The mutable form never consults the project, so it still reads the first effect.
  EXPECT_EQ(effects.effectBegin()->name, "blur");
}

}  // namespace
}  // namespace Orvanta
