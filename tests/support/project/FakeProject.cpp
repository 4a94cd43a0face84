#include "support/project/FakeProject.h"

namespace Orvanta::testing {

ReadWriteMutex* FakeProject::mutex() const {
  return &mutex_;
}

}  // namespace Orvanta::testing
