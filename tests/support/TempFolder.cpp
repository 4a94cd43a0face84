/*
 * Makes a folder named after the process id and a running number, which keeps apart test processes
 * running side by side and folders made within one process.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace Orvanta::testing {

TempFolder::TempFolder() {
  static std::atomic<int> made{0};
  path_ = std::filesystem::temp_directory_path() /
          ("orvanta-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code, remove_all() reports file system errors without throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::addFile(std::string const& name) const {
  std::filesystem::path const file = path_ / name;
  // Opening for output creates the file, and the temporary closes it at once.
  std::ofstream{file};
  return file.string();
}

}  // namespace Orvanta::testing
