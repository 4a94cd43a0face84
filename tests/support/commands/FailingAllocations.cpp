#include "support/commands/FailingAllocations.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace Orvanta::testing {

namespace {

// Allocations left before they fail; negative while no scope is alive.
thread_local int tAllowed = -1;
thread_local int tRefused = 0;
// Whether allocations succeed again after the first refusal.
thread_local bool tRefuseOne = false;

void* allocate(std::size_t size) {
  if (tAllowed == 0) {
    ++tRefused;
    if (tRefuseOne) {
      tAllowed = -1;
    }
    throw std::bad_alloc();
  }
  if (tAllowed > 0) {
    --tAllowed;
  }
  if (void* const memory = std::malloc(size == 0 ? 1 : size)) {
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
  tAllowed = -1;
}

int FailingAllocations::refused() const {
  return tRefused - refusedBefore_;
}

int FailingAllocations::succeeded() const {
  return allowed_ - tAllowed;
}

}  // namespace Orvanta::testing

void* operator new(std::size_t size) {
  return Orvanta::testing::allocate(size);
}

void* operator new[](std::size_t size) {
  return Orvanta::testing::allocate(size);
}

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
