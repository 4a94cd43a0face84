#pragma once

#include <chrono>
#include <string>

namespace Orvanta::testing {

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object dies. Files are named relative to it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir const&) = delete;
  TempDir& operator=(TempDir const&) = delete;

  // The directory itself, and the full name of `name` inside it.
  std::string const& root() const { return root_; }
  std::string path(std::string const& name) const;
  // Writes a small file `name` and returns its full name.
  std::string touch(std::string const& name) const;
  // Sets the last write time of `name`.
  void setModificationTime(std::string const& name, std::chrono::sys_seconds time) const;
  // Deletes the file `name`.
  void remove(std::string const& name) const;

 private:
  std::string root_;
};

}  // namespace Orvanta::testing
