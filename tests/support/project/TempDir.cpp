#include "support/project/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Orvanta::testing {

TempDir::TempDir() {
  std::string const pattern =
      (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  root_ = name.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::path(std::string const& name) const {
  return root_ + "/" + name;
}

std::string TempDir::touch(std::string const& name) const {
  std::string const full = path(name);
  std::ofstream(full) << "media\n";
  return full;
}

void TempDir::setModificationTime(std::string const& name, std::chrono::sys_seconds time) const {
  std::filesystem::last_write_time(path(name), std::chrono::file_clock::from_sys(time));
}

void TempDir::remove(std::string const& name) const {
  std::filesystem::remove(path(name));
}

}  // namespace Orvanta::testing
