#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace Orvanta::detail {

// Storage for the nodes of one keyframe map. Nodes are carved from chunks of growing size
// (1 node, then twice as many each time, up to 256), so a parameter's nodes lie together in
// memory instead of among its keyframes, and a walk down the map touches few pages. Freed nodes
// are reused; the chunks are released with the pool. Each chunk begins with the address of the
// chunk made before it, so making a chunk is one allocation.
//
// Used by one map (and the maps copied from it) at a time: the keyframe maps change only under
// the project's write lock, and reading never allocates.
class NodePool {
 public:
  NodePool() = default;
  NodePool(NodePool const&) = delete;
  NodePool& operator=(NodePool const&) = delete;
  ~NodePool();

  // A block of `size` bytes. Every block of a pool has the size of the first one asked for;
  // other sizes are refused with null, and the caller allocates them itself.
  void* allocate(std::size_t size);
  // Takes back a block this pool gave out.
  void deallocate(void* block);
  // Whether blocks of `size` bytes come from this pool.
  bool owns(std::size_t size) const { return size != 0 && size == objectSize_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static constexpr std::size_t kFirstChunk = 1;
  static constexpr std::size_t kLargestChunk = 256;
  // The start of a chunk, before its blocks: the previous chunk.
  static constexpr std::size_t kChunkHeader = alignof(std::max_align_t);

  std::size_t objectSize_ = 0;
  std::size_t blockSize_ = 0;
  std::size_t nextChunk_ = kFirstChunk;
  FreeBlock* free_ = nullptr;
  std::byte* newestChunk_ = nullptr;
};

// A standard allocator drawing single objects from a `NodePool` (anything else, objects of
// another size than the pool's, and everything when it has no pool, from the global heap).
// Copies share the pool, also the copy a container makes for a copied container; the pool must
// outlive every container using it.
template <typename T>
class PoolAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::false_type;
  using propagate_on_container_swap = std::false_type;

  PoolAllocator() noexcept = default;
  explicit PoolAllocator(NodePool* pool) noexcept : pool_(pool) {}
  template <typename U>
  PoolAllocator(PoolAllocator<U> const& other) noexcept : pool_(other.pool()) {}

  T* allocate(std::size_t count) {
    if (pool_ != nullptr && count == 1 && alignof(T) <= alignof(std::max_align_t)) {
      if (void* const block = pool_->allocate(sizeof(T))) {
        return static_cast<T*>(block);
      }
    }
    return std::allocator<T>().allocate(count);
  }

  void deallocate(T* object, std::size_t count) {
    if (pool_ != nullptr && count == 1 && alignof(T) <= alignof(std::max_align_t) &&
        pool_->owns(sizeof(T))) {
      pool_->deallocate(object);
    } else {
      std::allocator<T>().deallocate(object, count);
    }
  }

  NodePool* pool() const noexcept { return pool_; }

  template <typename U>
  bool operator==(PoolAllocator<U> const& other) const noexcept {
    return pool_ == other.pool();
  }

 private:
  NodePool* pool_ = nullptr;
};

}  // namespace Orvanta::detail
