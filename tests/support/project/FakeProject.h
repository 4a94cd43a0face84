#pragma once

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta::testing {

// Stands in for a project: owns the project lock that model objects reach through
// `ThreadSafe`. Hold it by shared pointer and pass that pointer wherever a model object wants
// its `std::weak_ptr<ThreadSafe const>`:
//
//   auto project = std::make_shared<FakeProject>();
//   Attribute<int> size(3, project);
class FakeProject : public ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override;

 private:
  mutable ReadWriteMutex mutex_;
};

}  // namespace Orvanta::testing
