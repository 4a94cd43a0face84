#pragma once

#include <memory>
#include <utility>

#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/PartLock.h"

namespace Orvanta::testing {

// A part of a scheduled scene's project that answers the project's lock as a `ThreadSafe` of its
// own, as the library's parts do (`detail::PartLock`): it shares the lock of a project that
// shares it (`SharingProject`), and keeps it alive for as long as it lives.
class ScenicPart : public ThreadSafe {
 public:
  explicit ScenicPart(std::weak_ptr<ThreadSafe const> project)
      : project_(std::move(project)), lock_(project_) {}

  ReadWriteMutex* mutex() const override { return lock_.get(project_); }

 private:
  std::weak_ptr<ThreadSafe const> project_;
  detail::PartLock lock_;
};

}  // namespace Orvanta::testing
