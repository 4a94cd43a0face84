#include "orvanta/model/ThreadSafe.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "support/FakeProject.h"

namespace Orvanta {
namespace {

// Hands out no lock, like a copy of a project that was never given one.
class Lockless : public ThreadSafe {
 public:
  ReadWriteMutex* mutex() const override { return nullptr; }
};

TEST(ThreadSafe, MutexOfAnswersTheLiveOwnersLockAndRefusesAnyOther) {
  auto project = std::make_shared<testing::FakeProject>();
  std::weak_ptr<ThreadSafe const> handle = project;
  EXPECT_EQ(&ThreadSafe::mutexOf(handle), project->mutex());

  project.reset();
  EXPECT_THROW(ThreadSafe::mutexOf(handle), DanglingWeakPtrException<ThreadSafe const>);
  EXPECT_THROW(ThreadSafe::mutexOf({}), DanglingWeakPtrException<ThreadSafe const>);
  auto lockless = std::make_shared<Lockless>();
  EXPECT_THROW(ThreadSafe::mutexOf(lockless), DanglingWeakPtrException<ThreadSafe const>);
}

}  // namespace
}  // namespace Orvanta
