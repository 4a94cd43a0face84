#include "orvanta/parameters/detail/NodePool.h"

#include <algorithm>

namespace Orvanta::detail {

NodePool::~NodePool() = default;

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
    // Storage from operator new[] of std::byte is aligned for any fundamental type. The chunk
    // is recorded before its blocks are linked: when recording it throws, the chunk is freed
    // with nothing pointing into it.
    std::unique_ptr<std::byte[]> chunk(new std::byte[blockSize_ * nextChunk_]);
    chunks_.push_back(std::move(chunk));
    std::byte* const storage = chunks_.back().get();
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
