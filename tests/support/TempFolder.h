#pragma once

#include <filesystem>
#include <string>

namespace Orvanta::testing {

// A new, empty folder of its own in the system's temporary folder, removed with everything in
// it when the object dies. For tests that need real files (existence checks, folders).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(TempFolder const&) = delete;
  TempFolder& operator=(TempFolder const&) = delete;

  // The folder's path, without a separator at the end.
  std::string path() const { return path_.string(); }
  // Creates an empty file `name` in the folder and returns its path.
  std::string addFile(std::string const& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace Orvanta::testing
