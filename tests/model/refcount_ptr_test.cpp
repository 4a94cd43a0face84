/*
 * Checks the reference count that RefCounter keeps inside an object and that refcount_ptr raises
 * and lowers: copying, moving, resetting and assigning on one thread, then copying on four. Each
 * Node adds one to an atomic counter in the test when it is destroyed, so a deletion can be seen
 * after the node itself is gone.
 */
#include "orvanta/model/refcount_ptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace Orvanta {
namespace {

class Node : public RefCounter {
 public:
  explicit Node(std::atomic<int>* deletions) : deletions_(deletions) {}
  ~Node() override { ++*deletions_; }

 private:
  // Not owned, and it must outlive the node, because the destructor writes through it.
  std::atomic<int>* deletions_;
};

TEST(RefcountPtr, CopiesShareOneCountAndTheLastOneDeletes) {
  std::atomic<int> deletions{0};
  Node* node = new Node(&deletions);
  {
    refcount_ptr<Node> first(node);
    EXPECT_EQ(node->refCount(), 1);
    refcount_ptr<Node> second = first;
    refcount_ptr<Node const> reader = first;  // const and non-const views share the count
    EXPECT_EQ(node->refCount(), 3);
    EXPECT_EQ(reader, first);
    EXPECT_EQ(reader.get(), node);

    // The move hands over second's share, so first, reader and moved make up the 3.
    refcount_ptr<Node> moved = std::move(second);
    EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move): a moved-from pointer is empty
    EXPECT_EQ(node->refCount(), 3);
    first.reset();
    moved = nullptr;
    EXPECT_EQ(node->refCount(), 1);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(RefcountPtr, AssignmentReleasesTheOldTargetAndRetainsTheNew) {
  std::atomic<int> deletions{0};
  refcount_ptr<Node> a(new Node(&deletions));
  refcount_ptr<Node> b(new Node(&deletions));
  Node* const kept = b.get();

  a = b;
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(kept->refCount(), 2);

  auto& alias = a;
  a = alias;  // assignment to itself changes nothing
  EXPECT_EQ(kept->refCount(), 2);

  refcount_ptr<Node const> view;
  EXPECT_EQ(view, nullptr);
  view = a;
  EXPECT_EQ(kept->refCount(), 3);
  // A third node: a keeps it past the last check, so only the first two count as deleted.
  a.reset(new Node(&deletions));
  b.reset();
  view.reset();
  EXPECT_EQ(deletions, 2);
}

TEST(RefcountPtr, CopiesMadeAndDroppedOnManyThreadsDeleteOnce) {
  std::atomic<int> deletions{0};
  refcount_ptr<Node> shared(new Node(&deletions));
  {
    // A jthread joins when destroyed, so closing this block waits for the copies before the count
    // is read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&shared] {
        for (int i = 0; i < 1000; ++i) {
          refcount_ptr<Node const> copy = shared;
          refcount_ptr<Node const> another = copy;
        }
      });
    }
  }
  EXPECT_EQ(shared->refCount(), 1);
  shared.reset();
  EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace Orvanta
