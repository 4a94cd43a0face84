#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Orvanta::detail {

// Storage for the nodes of one node-based container (an ordered map). The first node is kept in
// the pool itself when it fits (a map of one entry, as many a track's is, then needs no
// allocation and its node lies beside the map's owner); later nodes are carved from chunks of
// growing size (1 node, then twice as many each time, up to 256), so a container's nodes lie
// together in memory instead of among the objects they refer to, and a walk down the map
// touches few pages. Freed nodes are reused; the chunks are released with the pool. Each chunk
// begins with the address of the chunk made before it, so making a chunk is one allocation.
//
// Not synchronised: used by one container (and the containers sharing its allocator) at a
// time. The maps of the library that use it change only under the project's write lock, and
// reading never draws from a pool.
//
// Defined in this header: the containers of public headers that use it are instantiated in the
// hosts' code too.
class NodePool {
 public:
  NodePool() = default;
  NodePool(NodePool const&) = delete;
  NodePool& operator=(NodePool const&) = delete;
  ~NodePool() {
    while (newestChunk_ != nullptr) {
      std::byte* const previous = *std::launder(reinterpret_cast<std::byte**>(newestChunk_));
      delete[] newestChunk_;
      newestChunk_ = previous;
    }
  }

  // A block of `size` bytes. Every block of a pool has the size of the first one asked for;
  // other sizes are refused with null, and the caller allocates them itself.
  void* allocate(std::size_t size) {
    if (objectSize_ == 0) {
      objectSize_ = size;
      blockSize_ = (std::max(size, sizeof(FreeBlock)) + kAlignment - 1) / kAlignment * kAlignment;
    }
    if (!owns(size)) {
      return nullptr;
    }
    if (free_ == nullptr) {
      if (!firstGiven_ && blockSize_ <= kFirstBytes) {
        firstGiven_ = true;
        return first_;
      }
      addChunk();
    }
    FreeBlock* const block = free_;
    free_ = block->next;
    return block;
  }
  // Takes back a block this pool gave out.
  void deallocate(void* block) { free_ = ::new (block) FreeBlock{free_}; }
  // Whether blocks of `size` bytes come from this pool.
  bool owns(std::size_t size) const { return size != 0 && size == objectSize_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
  // Room for the first node: the node of a track's map fits.
  static constexpr std::size_t kFirstBytes = 80;
  static constexpr std::size_t kFirstChunk = 1;
  static constexpr std::size_t kLargestChunk = 256;
  // The start of a chunk, before its blocks: the previous chunk.
  static constexpr std::size_t kChunkHeader = kAlignment;

  // Makes the next chunk and puts its blocks on the free list, in address order.
  void addChunk() {
    // Storage from operator new[] of std::byte is aligned for any fundamental type. Nothing
    // that can throw comes between making the chunk and recording it, so a failure never
    // leaves the free list pointing into freed memory.
    auto* const chunk = new std::byte[kChunkHeader + blockSize_ * nextChunk_];
    ::new (chunk) std::byte*(newestChunk_);
    newestChunk_ = chunk;
    std::byte* const storage = chunk + kChunkHeader;
    for (std::size_t i = nextChunk_; i-- > 0;) {
      free_ = ::new (storage + i * blockSize_) FreeBlock{free_};
    }
    nextChunk_ = std::min(nextChunk_ * 2, kLargestChunk);
  }

  std::size_t objectSize_ = 0;
  std::size_t blockSize_ = 0;
  std::size_t nextChunk_ = kFirstChunk;
  FreeBlock* free_ = nullptr;
  std::byte* newestChunk_ = nullptr;
  bool firstGiven_ = false;
  alignas(kAlignment) std::byte first_[kFirstBytes];
};

// Storage for `count` objects of type T: from `pool` for a single object of the pool's size
// and an alignment the pool keeps, otherwise (and without a pool) from the global heap.
template <typename T>
T* allocateFrom(NodePool* pool, std::size_t count) {
  if (pool != nullptr && count == 1 && alignof(T) <= alignof(std::max_align_t)) {
    if (void* const block = pool->allocate(sizeof(T))) {
      return static_cast<T*>(block);
    }
  }
  return std::allocator<T>().allocate(count);
}

// Gives back storage that `allocateFrom` took with the same pool and count.
template <typename T>
void deallocateTo(NodePool* pool, T* objects, std::size_t count) {
  if (pool != nullptr && count == 1 && alignof(T) <= alignof(std::max_align_t) &&
      pool->owns(sizeof(T))) {
    pool->deallocate(objects);
  } else {
    std::allocator<T>().deallocate(objects, count);
  }
}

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

  T* allocate(std::size_t count) { return allocateFrom<T>(pool_, count); }
  void deallocate(T* objects, std::size_t count) { deallocateTo(pool_, objects, count); }

  NodePool* pool() const noexcept { return pool_; }

  template <typename U>
  bool operator==(PoolAllocator<U> const& other) const noexcept {
    return pool_ == other.pool();
  }

 private:
  NodePool* pool_ = nullptr;
};

// A standard allocator like `PoolAllocator` that owns its pool together with its copies, for a
// container handed out to code that may copy, move or swap it: the pool lives as long as any
// container holding its nodes.
//   - A container copied from another draws its nodes from the global heap: it may outlive
//     the original, and readers on several threads may each make one at once.
//   - A container copy-assigned keeps its own allocator; one moved into or swapped with another
//     takes the other's allocator along with its nodes. An allocator moved from keeps its pool,
//     so the container moved from stays usable.
template <typename T>
class SharedPoolAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  // Without a pool: everything from the global heap.
  SharedPoolAllocator() noexcept = default;
  explicit SharedPoolAllocator(std::shared_ptr<NodePool> pool) noexcept : pool_(std::move(pool)) {}
  // Copies share the pool; declared so that moving copies too.
  SharedPoolAllocator(SharedPoolAllocator const&) noexcept = default;
  SharedPoolAllocator& operator=(SharedPoolAllocator const&) noexcept = default;
  template <typename U>
  SharedPoolAllocator(SharedPoolAllocator<U> const& other) noexcept : pool_(other.sharedPool()) {}

  // The allocator of a container copied from one using this one: without a pool.
  SharedPoolAllocator select_on_container_copy_construction() const noexcept { return {}; }

  T* allocate(std::size_t count) { return allocateFrom<T>(pool_.get(), count); }
  void deallocate(T* objects, std::size_t count) { deallocateTo(pool_.get(), objects, count); }

  NodePool* pool() const noexcept { return pool_.get(); }
  std::shared_ptr<NodePool> const& sharedPool() const noexcept { return pool_; }

  template <typename U>
  bool operator==(SharedPoolAllocator<U> const& other) const noexcept {
    return pool_ == other.sharedPool();
  }

 private:
  std::shared_ptr<NodePool> pool_;
};

}  // namespace Orvanta::detail
