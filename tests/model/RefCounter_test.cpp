/*
 * Exercises a reference count kept inside the object itself: retain adds one, release takes one
 * away, and the release that leaves zero deletes the object. Each test object reports its
 * destruction to a counter owned by the test, so a deletion can be seen without touching freed
 * memory.
 */
#include "orvanta/model/RefCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Orvanta {
namespace {

// Counts its own deletions.
class Counted : public RefCounter {
 public:
  explicit Counted(std::atomic<int>* deletions) : deletions_(deletions) {}
  ~Counted() override { ++*deletions_; }

 private:
  std::atomic<int>* deletions_;
};

TEST(RefCounter, TheReleaseThatReachesZeroDeletes) {
  std::atomic<int> deletions{0};
  auto* object = new Counted(&deletions);
  EXPECT_EQ(object->refCount(), 0);
  object->retain();
  object->retain();
  EXPECT_EQ(object->refCount(), 2);
  object->release();
  EXPECT_EQ(object->refCount(), 1);
  EXPECT_EQ(deletions, 0);
  object->release();
  EXPECT_EQ(deletions, 1);

  (new Counted(&deletions))->release();  // a fresh object goes at its first release
  EXPECT_EQ(deletions, 2);
}

TEST(RefCounter, ACopyIsANewObjectWithItsOwnCount) {
  std::atomic<int> deletions{0};
  Counted original(&deletions);
  original.retain();
  Counted copy(original);
  EXPECT_EQ(copy.refCount(), 0);
  copy.retain();
  copy.retain();
  // The counts differ on purpose: original keeps its 1 and doesn't take over the 2 of copy.
  original = copy;
  EXPECT_EQ(original.refCount(), 1);
  EXPECT_EQ(copy.refCount(), 2);
}

TEST(RefCounter, ConcurrentRetainsAndReleasesDeleteOnce) {
  std::atomic<int> deletions{0};
  auto* object = new Counted(&deletions);
  // Keeps the count at 1 or more while the threads run; otherwise one thread's release could reach
  // zero and delete the object under the others.
  object->retain();
  {
    // The block's end joins the threads, so the count is read after the last release.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([object] {
        for (int i = 0; i < 1000; ++i) {
          object->retain();
          object->release();
        }
      });
    }
  }
  EXPECT_EQ(object->refCount(), 1);
  EXPECT_EQ(deletions, 0);
  object->release();
  EXPECT_EQ(deletions, 1);
}

}  // namespace
}  // namespace Orvanta
