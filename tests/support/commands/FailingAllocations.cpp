/*
 * Replaces the program's global operator new and delete, and lets a scope object decide when
 * allocations fail. Each form of new goes through allocate, which asks admit before it touches the
 * heap. The scope and admit share thread-local counters, so a scope on one thread leaves the
 * allocations of others alone. The forms of delete only free, and never touch the counters.
 */
#include "support/commands/FailingAllocations.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Orvanta::testing {

namespace {

// Allocations left before they fail; negative while no scope is alive.
thread_local int tAllowed = -1;
// Refusals on this thread over its whole life. It is never reset; a scope subtracts the value it
// found at its start.
thread_local int tRefused = 0;
// Whether allocations succeed again after the first refusal.
thread_local bool tRefuseOne = false;

// Throws `std::bad_alloc` when the calling thread's scope refuses this allocation; otherwise
// counts it.
void admit() {
  if (tAllowed == 0) {
    ++tRefused;
    if (tRefuseOne) {
      // Going negative switches the limit off, so the clean-up after this one failure can
      // allocate. Without it the counter stays at 0 and each later allocation is refused too.
      tAllowed = -1;
    }
    throw std::bad_alloc();
  }
  if (tAllowed > 0) {
    --tAllowed;
  }
}

void* allocate(std::size_t size) {
  admit();
  // malloc may answer null for a size of 0, which would look like exhausted memory here, while
  // operator new must return a real pointer; so at least one byte is asked for.
  if (void* const memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

// The same for a type aligned beyond what `malloc` promises.
void* allocate(std::size_t size, std::align_val_t alignment) {
  admit();
  auto const align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment, as aligned_alloc expects: size 40 at alignment 32
  // gives (40 + 31) / 32 * 32 = 64, and size 0 counts as 1 and gives 32.
  std::size_t const rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
  if (void* const memory = std::aligned_alloc(align, rounded)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

FailingAllocations::FailingAllocations(int allowed, Refuse refuse)
    : refusedBefore_(tRefused), allowed_(allowed) {
  tAllowed = allowed;
  tRefuseOne = refuse == Refuse::one;
}

FailingAllocations::~FailingAllocations() {
  // Sets the counter to "no limit" and does not restore an earlier value, so use one scope at a
  // time per thread: the end of an inner scope would lift the limit of an outer one.
  tAllowed = -1;
}

int FailingAllocations::refused() const {
  return tRefused - refusedBefore_;
}

int FailingAllocations::succeeded() const {
  // The counter falls by one per admitted allocation: with 10 allowed and 7 left, 3 went through.
  return allowed_ - tAllowed;
}

}  // namespace Orvanta::testing

void* operator new(std::size_t size) {
  return Orvanta::testing::allocate(size);
}

void* operator new[](std::size_t size) {
  return Orvanta::testing::allocate(size);
}

// The nothrow forms must report failure as null. They are noexcept, so a bad_alloc that escaped
// would end the program.
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return Orvanta::testing::allocate(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
  try {
    return Orvanta::testing::allocate(size);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete[](void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::nothrow_t const&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::nothrow_t const&) noexcept {
  std::free(memory);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  return Orvanta::testing::allocate(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Orvanta::testing::allocate(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  try {
    return Orvanta::testing::allocate(size, alignment);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, std::align_val_t alignment, std::nothrow_t const&) noexcept {
  try {
    return Orvanta::testing::allocate(size, alignment);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

// Memory from aligned_alloc is released with free like that from malloc, so the aligned forms need
// no path of their own.
void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::align_val_t, std::nothrow_t const&) noexcept {
  std::free(memory);
}

void operator delete[](void* memory, std::align_val_t, std::nothrow_t const&) noexcept {
  std::free(memory);
}
