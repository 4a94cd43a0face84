// A host that loads the library and unloads it over and over (a plugin host opening and closing
// a plugin that links it), with threads reading a project in between: every cycle must read,
// and none may leave anything behind, neither a key of the C library's thread-specific data
// (of which a process has 1,024) nor memory. The library stays loaded once loaded (it is linked
// so), which this program checks too, and so makes its key and its records once.
//
// Each cycle the program makes a key of its own and deletes it: the C library hands out the
// lowest free key, so the key it gets is the same every cycle unless a key was left behind.
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <cstddef>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANTA_SANITIZER_ALLOCATOR 1
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANTA_SANITIZER_ALLOCATOR 1
#endif
#if defined(ORVANTA_SANITIZER_ALLOCATOR)
// The sanitizer's runtime's count of the bytes allocated and not freed (its allocator's own
// header, which GCC does not ship, declares it so).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kCycles = 1100;  // beyond the 1,024 keys a process has
constexpr int kWarmUp = 100;   // cycles before the heap is measured
constexpr int kThreads = 4;
// What the heap may differ by between the end of the warm-up and the last cycle, whatever the
// number of cycles between: the allocator's own bookkeeping, never a cycle's share.
constexpr std::size_t kHeapSlack = 4096;

// The bytes the program has allocated and not freed: the sanitizer's allocator's count where it
// answers `malloc`, otherwise the C library's.
std::size_t heapInUse() {
#if defined(ORVANTA_SANITIZER_ALLOCATOR)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What went wrong in a cycle, and the first cycle it did.
struct Fault {
  int cycles = 0;
  int first = 0;
  std::string what;

  void add(int cycle, std::string text) {
    if (cycles++ == 0) {
      first = cycle;
      what = std::move(text);
    }
  }
  std::string describe() const {
    return cycles == 0 ? ""
                       : std::to_string(cycles) + " cycles, the first " + std::to_string(first) +
                             ": " + what;
  }
};

TEST(LoadCycles, TheLibraryLoadedAndUnloadedOverAndOverReadsEachTimeAndLeavesNothing) {
  Fault reads;
  Fault keys;
  Fault unloaded;
  pthread_key_t firstProbe{};
  std::size_t heapAfterWarmUp = 0;
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    void* const plugin = dlopen(ORVANTA_LATE_LOAD_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << "cycle " << cycle << ": " << dlerror();
    using Read = char const* (*)(int threads);
    auto const read = reinterpret_cast<Read>(dlsym(plugin, "orvanta_plugin_read_on_threads"));
    ASSERT_NE(read, nullptr) << dlerror();
    if (char const* const failure = read(kThreads)) {
      reads.add(cycle, failure);
    }
    ASSERT_EQ(dlclose(plugin), 0) << dlerror();
    if (void* const library = dlopen(ORVANTA_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(library);
    } else {
      unloaded.add(cycle, "the library was unloaded with the plugin");
    }
    pthread_key_t probe{};
    bool const made = pthread_key_create(&probe, nullptr) == 0;
    if (made) {
      pthread_key_delete(probe);
    }
    if (cycle == 1) {
      firstProbe = probe;
    }
    if (!made) {
      keys.add(cycle, "no key left");
    } else if (probe != firstProbe) {
      keys.add(cycle, "the free key moved from " + std::to_string(firstProbe) + " to " +
                          std::to_string(probe));
    }
    if (cycle == kWarmUp) {
      heapAfterWarmUp = heapInUse();
    }
  }
  std::size_t const heapAtEnd = heapInUse();
  EXPECT_EQ(reads.describe(), "") << "cycles whose reads failed";
  EXPECT_EQ(keys.describe(), "") << "cycles that left a thread-specific key behind";
  EXPECT_EQ(unloaded.describe(), "") << "cycles that unloaded the library";
  EXPECT_LE(heapAtEnd, heapAfterWarmUp + kHeapSlack)
      << "the heap grew by " << heapAtEnd - heapAfterWarmUp << " bytes over " << kCycles - kWarmUp
      << " cycles";
}

}  // namespace
