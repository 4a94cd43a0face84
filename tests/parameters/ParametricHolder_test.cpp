/*
 * Checks that a holder shares ownership of a parametric object, whether that object is counted by
 * shared_ptr or by a count of its own. The tests copy, assign, swap and empty holders, and read
 * the owner counts after each step to show that none is leaked or dropped early.
 */
#include "orvanta/parameters/ParametricHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "orvanta/model/RefCounter.h"
#include "orvanta/model/refcount_ptr.h"
#include "support/parameters/FakeParametric.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeParametric;
using testing::FakeProject;

class ParametricHolderTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  std::shared_ptr<FakeParametric const> object_ = std::make_shared<FakeParametric>(project_);
};

TEST_F(ParametricHolderTest, ADefaultHolderAndItsCopiesAreEmpty) {
  ParametricHolder const empty;
  ParametricHolder const copy(empty);

  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_FALSE(copy);
  EXPECT_EQ(copy.operator->(), nullptr);
}

TEST_F(ParametricHolderTest, CopiesShareTheObjectThroughOwnersOfTheirOwn) {
  ParametricHolder const holder(object_);
  // The two owners are the fixture's pointer and the holder; the later counts build on this.
  ASSERT_EQ(object_.use_count(), 2);
  {
    ParametricHolder const copy(holder);
    EXPECT_EQ(copy.get(), object_.get());
    EXPECT_EQ(copy->numParameters(), 0);
    EXPECT_EQ(object_.use_count(), 3);
  }
  EXPECT_EQ(object_.use_count(), 2);

  // A weak pointer observes the object's lifetime without adding to the count.
  std::weak_ptr<FakeParametric const> const watch = object_;
  ParametricHolder survivor(holder);
  // From here on the object lives through holders alone: `holder` and `survivor`.
  object_.reset();
  EXPECT_FALSE(watch.expired());
  survivor = ParametricHolder();
  EXPECT_FALSE(watch.expired());  // `holder` still keeps it
}

TEST_F(ParametricHolderTest, AssignmentReplacesTheHeldObject) {
  ParametricHolder holder(object_);
  auto const other = std::make_shared<FakeParametric>(project_);

  auto& self = holder;
  // Self-assignment must neither release the object nor add an owner, so the count stays at 2.
  holder = self;
  EXPECT_EQ(holder.get(), object_.get());
  EXPECT_EQ(object_.use_count(), 2);

  holder = ParametricHolder(other);
  EXPECT_EQ(holder.get(), other.get());
  // The old object is down to the fixture's own pointer, so assignment released the holder's
  // share.
  EXPECT_EQ(object_.use_count(), 1);

  holder = ParametricHolder();
  EXPECT_FALSE(holder);
  EXPECT_EQ(other.use_count(), 1);
}

TEST_F(ParametricHolderTest, SwapExchangesTheHeldObjects) {
  ParametricHolder first(object_);
  ParametricHolder second;

  first.swap(second);
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), object_.get());
}

// A parametric object kept by an intrusive count, as vector nodes are.
class CountedParametric : public FakeParametric, public RefCounter {
 public:
  using FakeParametric::FakeParametric;
};

TEST_F(ParametricHolderTest, HoldsAnObjectThroughAnIntrusivePointer) {
  refcount_ptr<CountedParametric const> node(new CountedParametric(project_));
  ParametricHolder holder(node);
  // The count sits in the object: one for `node`, one for the holder.
  ASSERT_EQ(node->refCount(), 2);

  ParametricHolder const copy(holder);
  EXPECT_EQ(copy.get(), node.get());
  EXPECT_EQ(node->refCount(), 3);
  holder = ParametricHolder();
  // Emptying the original leaves the copy's share in place: `node` and `copy` remain.
  EXPECT_EQ(node->refCount(), 2);
}

}  // namespace
}  // namespace Orvanta
