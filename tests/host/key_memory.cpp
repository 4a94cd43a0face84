// A thread's first read sets the lock's key of the C library's thread-specific data, so that the
// thread's record is handed back however it ends. glibc keeps the values of the first 32 keys in
// the thread itself and, for any later key, allocates room the first time a thread sets one
// (with `calloc`): when that room cannot be had, the read must be refused with
// `std::bad_alloc`, as when any other allocation of a first read fails, and leave nothing taken.
//
// This program makes keys of its own until the lock's key, made at the first read, comes past
// the first 32, and answers `calloc` itself, so that it can refuse the C library's allocation.
// Built only without sanitizers, which answer `calloc` themselves.
#include <errno.h>
#include <pthread.h>

#include <cstddef>
#include <memory>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "orvanta/model/ProjectReadLock.h"
#include "support/project/FakeProject.h"

extern "C" void* __libc_calloc(std::size_t count, std::size_t size) noexcept;

namespace {

// Set on a thread, refuses that thread's next `calloc` and counts it.
thread_local bool tRefuseCalloc = false;
thread_local int tRefused = 0;

}  // namespace

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  if (tRefuseCalloc) {
    tRefuseCalloc = false;
    ++tRefused;
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

namespace Orvanta::testing {
namespace {

TEST(ThreadSpecificData, AFirstReadRefusedRoomForItsKeyThrowsBadAllocAndTakesNothing) {
  // The keys that put the lock's key past the first 32, which the thread holds in itself.
  for (pthread_key_t key{}; key < 32;) {
    ASSERT_EQ(pthread_key_create(&key, nullptr), 0);
  }
  auto const project = std::make_shared<FakeProject>();
  std::jthread([&] {
    tRefuseCalloc = true;
    EXPECT_THROW(ProjectReadLock const lock(project), std::bad_alloc);
    tRefuseCalloc = false;
    EXPECT_EQ(tRefused, 1) << "the first read asked for no room for its key";
    // Nothing was taken: the thread's next read takes its record and holds the lock.
    ProjectReadLock const lock(project);
    EXPECT_TRUE(ProjectReadLock::heldByInnermostGuard(project));
  }).join();
}

}  // namespace
}  // namespace Orvanta::testing
