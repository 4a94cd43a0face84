#include "orvanta/foundation/detail/NodePool.h"

#include <gtest/gtest.h>
#include <cstdint>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "support/commands/FailingAllocations.h"

namespace Orvanta {
namespace {

using detail::NodePool;
using detail::SharedPoolAllocator;
using testing::FailingAllocations;

constexpr std::size_t kNodeSize = 48;

TEST(NodePool, BlocksAreDistinctAlignedAndReused) {
  NodePool pool;
  std::set<void*> blocks;
  for (int i = 0; i < 100; ++i) {
    void* const block = pool.allocate(kNodeSize);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0U);
    std::memset(block, 0xAB, kNodeSize);
    EXPECT_TRUE(blocks.insert(block).second);
  }
  // Another size is not the pool's.
  EXPECT_FALSE(pool.owns(kNodeSize + 1));
  EXPECT_EQ(pool.allocate(kNodeSize + 1), nullptr);

  void* const freed = *blocks.begin();
  pool.deallocate(freed);
  EXPECT_EQ(pool.allocate(kNodeSize), freed);
  for (void* block : blocks) {
    pool.deallocate(block);
  }
}

TEST(NodePool, TheFirstSmallBlockNeedsNoAllocation) {
  NodePool pool;
  void* first = nullptr;
  {
    FailingAllocations const failing(0);
    first = pool.allocate(kNodeSize);
    EXPECT_NE(first, nullptr);
    EXPECT_THROW(pool.allocate(kNodeSize), std::bad_alloc);
  }
  pool.deallocate(first);
  EXPECT_EQ(pool.allocate(kNodeSize), first);

  // A block too large to be kept in the pool comes from a chunk from the start.
  NodePool large;
  FailingAllocations const failing(0);
  EXPECT_THROW(large.allocate(4 * kNodeSize), std::bad_alloc);
}

TEST(NodePool, AFailedAllocationLeavesEveryBlockInALiveChunk) {
  // Past the first block, which the pool keeps in itself, fail the first allocation the pool
  // makes (its chunk), then the second (any bookkeeping after the chunk): either way the pool
  // stays usable.
  for (int failing = 0; failing < 2; ++failing) {
    SCOPED_TRACE(failing);
    NodePool pool;
    void* const first = pool.allocate(kNodeSize);
    try {
      FailingAllocations const refusing(failing);
      pool.deallocate(pool.allocate(kNodeSize));
    } catch (std::bad_alloc const&) {
    }
    pool.deallocate(first);

    // Every block handed out now lies in a live chunk: writing over all of it is safe (the
    // address sanitizer reports a block of a freed chunk).
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) {
      void* const block = pool.allocate(kNodeSize);
      ASSERT_NE(block, nullptr);
      std::memset(block, 0xCD, kNodeSize);
      blocks.push_back(block);
    }
    for (void* block : blocks) {
      pool.deallocate(block);
    }
  }
}

using PooledMap =
    std::map<int, int, std::less<int>, SharedPoolAllocator<std::pair<int const, int>>>;

// A map holding `entries` in a pool of its own.
PooledMap pooledMap(std::vector<std::pair<int const, int>> const& entries) {
  PooledMap map(PooledMap::allocator_type(std::make_shared<NodePool>()));
  map.insert(entries.begin(), entries.end());
  return map;
}

TEST(SharedPoolAllocator, ACopiedMapTakesNothingFromTheOriginalsPool) {
  auto original = std::make_unique<PooledMap>(pooledMap({{1, 10}, {2, 20}, {3, 30}}));
  ASSERT_NE(original->get_allocator().pool(), nullptr);

  PooledMap copy(*original);
  EXPECT_EQ(copy.get_allocator().pool(), nullptr);
  // The original and its pool go; the copy still changes (the address sanitizer reports a
  // node of the freed pool).
  original.reset();
  copy.erase(1);
  copy.emplace(4, 40);
  EXPECT_EQ(copy, pooledMap({{2, 20}, {3, 30}, {4, 40}}));

  // Copy-assigned, a map keeps its own pool.
  PooledMap assigned = pooledMap({{9, 90}});
  NodePool* const own = assigned.get_allocator().pool();
  assigned = copy;
  EXPECT_EQ(assigned.get_allocator().pool(), own);
  EXPECT_EQ(assigned, copy);
}

TEST(SharedPoolAllocator, APoolLivesAsLongAsAMapHoldsItsNodes) {
  PooledMap moved;
  PooledMap swapped = pooledMap({{7, 70}});
  NodePool* const swappedPool = swapped.get_allocator().pool();
  NodePool* firstPool = nullptr;
  NodePool* secondPool = nullptr;
  {
    PooledMap first = pooledMap({{1, 10}, {2, 20}});
    PooledMap second = pooledMap({{5, 50}});
    firstPool = first.get_allocator().pool();
    secondPool = second.get_allocator().pool();
    moved = std::move(first);
    std::swap(second, swapped);
    // The map moved from keeps a pool and stays usable.
    EXPECT_EQ(first.get_allocator().pool(), firstPool);
    first.emplace(3, 30);
    EXPECT_EQ(second.get_allocator().pool(), swappedPool);
  }
  // The maps that owned the pools are gone; their nodes still lie in live pools.
  EXPECT_EQ(moved.get_allocator().pool(), firstPool);
  EXPECT_EQ(swapped.get_allocator().pool(), secondPool);
  moved.erase(1);
  moved.emplace(4, 40);
  swapped.emplace(6, 60);
  EXPECT_EQ(moved, pooledMap({{2, 20}, {4, 40}}));
  EXPECT_EQ(swapped, pooledMap({{5, 50}, {6, 60}}));
}

}  // namespace
}  // namespace Orvanta
