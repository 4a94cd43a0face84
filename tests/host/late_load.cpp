// The library loaded late, as a host that opens it with dlopen (a plugin, a language binding)
// loads it: this program does not link it, but opens it, and a plugin that links it, by path.
//
// A library whose code reaches its thread-local variables in the initial-exec model needs
// room in the static thread-local block that glibc sets aside at start; a late load takes it
// from a small reserve and fails once the reserve is spent, so whether it loads depends on
// what else the process loaded. The program therefore runs itself again with that reserve cut
// to what glibc keeps for its own use (GLIBC_TUNABLES), less than the library's thread-local
// block, where such a library fails to load whatever else was loaded; and each loaded object
// is checked not to ask for static thread-local room at all (its DF_STATIC_TLS flag), which
// no reserve can hide.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace {

// The smallest static thread-local reserve glibc allows for late loads.
constexpr char const* kSmallestReserve = "glibc.rtld.nns=1:glibc.rtld.optional_static_tls=0";
constexpr char const* kRerun = "ORVANTA_LATE_LOAD_RERUN";

void* open(char const* path) {
  void* const handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    ADD_FAILURE() << "dlopen(" << path << "): " << dlerror();
  }
  return handle;
}

// Whether the loaded object that is the file at `path` (by whatever link it was loaded) asks
// for static thread-local room; fails the test when it is not loaded.
bool asksForStaticTls(char const* path) {
  struct Search {
    std::filesystem::path file;
    bool found = false;
    bool staticTls = false;
  } search{std::filesystem::canonical(path)};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        std::error_code error;
        if (info->dlpi_name == nullptr || *info->dlpi_name == '\0' ||
            std::filesystem::canonical(info->dlpi_name, error) != search.file) {
          return 0;
        }
        search.found = true;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) {
            continue;
          }
          auto const* entry =
              reinterpret_cast<ElfW(Dyn) const*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
          for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_STATIC_TLS) != 0) {
              search.staticTls = true;
            }
          }
        }
        return 1;
      },
      &search);
  EXPECT_TRUE(search.found) << path << " is not loaded";
  return search.staticTls;
}

TEST(LateLoad, TheLibraryOpensAndNeedsNoStaticThreadLocalRoom) {
  void* const library = open(ORVANTA_LIBRARY);
  ASSERT_NE(library, nullptr);
  // Orvanta::ReadWriteMutex::ReadWriteMutex()
  EXPECT_NE(dlsym(library, "_ZN7Orvanta14ReadWriteMutexC1Ev"), nullptr) << dlerror();
  EXPECT_FALSE(asksForStaticTls(ORVANTA_LIBRARY));
}

// The library's data that its inline code, compiled into a host, reads: the host must find
// the library's one instance, not a copy of its own.
constexpr char const* kSharedData[] = {
    "_ZN7Orvanta6detail14ReaderRegistry7waitingE",  // Orvanta::detail::ReaderRegistry::waiting
    "_ZN7Orvanta6detail14ReaderRegistry13processFencesE",  // ...::ReaderRegistry::processFences
    "_ZN7Orvanta6detail12ReaderRecord8tCurrentE",  // Orvanta::detail::ReaderRecord::tCurrent
};

TEST(LateLoad, APluginLinkingTheLibraryReadsAProject) {
  // The library is opened first, as another part of a host may have done: the plugin loaded
  // after it then resolves its own symbols before the library's.
  void* const library = open(ORVANTA_LIBRARY);
  ASSERT_NE(library, nullptr);
  void* const plugin = open(ORVANTA_LATE_LOAD_PLUGIN);
  ASSERT_NE(plugin, nullptr);
  for (char const* const symbol : kSharedData) {
    void* const inLibrary = dlsym(library, symbol);
    EXPECT_NE(inLibrary, nullptr) << symbol;
    EXPECT_EQ(dlsym(plugin, symbol), inLibrary) << symbol;
  }
  using Read = char const* (*)();
  auto const read = reinterpret_cast<Read>(dlsym(plugin, "orvanta_plugin_read"));
  ASSERT_NE(read, nullptr) << dlerror();
  char const* const failure = read();
  EXPECT_EQ(failure, nullptr) << failure;
  EXPECT_FALSE(asksForStaticTls(ORVANTA_LATE_LOAD_PLUGIN));
  EXPECT_FALSE(asksForStaticTls(ORVANTA_LIBRARY));
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(kRerun) == nullptr) {
    std::string tunables = kSmallestReserve;
    if (char const* const others = std::getenv("GLIBC_TUNABLES")) {
      tunables = std::string(others) + ":" + tunables;
    }
    setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    setenv(kRerun, "1", 1);
    execv("/proc/self/exe", argv);
    std::cerr << "could not run again: " << std::strerror(errno) << '\n';
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
