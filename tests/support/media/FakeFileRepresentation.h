#pragma once

#include <string>
#include <utility>

#include "orvanta/media/core/FileRepresentation.h"

namespace Orvanta::testing {

// A file-backed media's file, reduced to its name: both names are `path`, which a test may
// change.
class FakeFileRepresentation : public FileRepresentation {
 public:
  explicit FakeFileRepresentation(std::string path) : path(std::move(path)) {}

  std::string fileName() const override { return path; }
  std::string containerFileName() const override { return path; }

  std::string path;
};

}  // namespace Orvanta::testing
