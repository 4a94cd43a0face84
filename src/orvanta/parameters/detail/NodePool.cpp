#include "orvanta/parameters/detail/NodePool.h"

#include <algorithm>
#include <new>

namespace Orvanta::detail {

NodePool::~NodePool() {
  while (newestChunk_ != nullptr) {
    std::byte* const previous = *std::launder(reinterpret_cast<std::byte**>(newestChunk_));
    delete[] newestChunk_;
    newestChunk_ = previous;
  }
}

void* NodePool::allocate(std::size_t size) {
  if (objectSize_ == 0) {
    constexpr std::size_t kAlignment = alignof(std::max_align_t);
    objectSize_ = size;
    blockSize_ = (std::max(size, sizeof(FreeBlock)) + kAlignment - 1) / kAlignment * kAlignment;
  }
  if (!owns(size)) {
    return nullptr;
  }
  if (free_ == nullptr) {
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
  FreeBlock* const block = free_;
  free_ = block->next;
  return block;
}

void NodePool::deallocate(void* block) {
  free_ = ::new (block) FreeBlock{free_};
}

}  // namespace Orvanta::detail
