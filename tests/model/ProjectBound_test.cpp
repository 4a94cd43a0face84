/*
 * Checks how an object bound to a project decides whether it belongs with a given lock or holder.
 * What counts is the lock that the bound handle leads to, not the identity of the object behind
 * the handle, and a handle that has expired or was never set belongs nowhere. One table of cases
 * runs through the yes-or-no queries and the throwing checks, so that both must agree.
 */
#include "orvanta/model/ProjectBound.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/FailingAllocations.h"
#include "support/project/FakeProject.h"
#include "support/project/FakeSubProject.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FailingAllocations;
using testing::FakeProject;
using testing::FakeSubProject;

// Another object handing out a project's lock, as a project's screen-recording metadata does.
class SameLock : public ThreadSafe {
 public:
  // Keeps a plain reference, so the project has to outlive this object.
  explicit SameLock(ThreadSafe const& project) : project_(project) {}
  ReadWriteMutex* mutex() const override { return project_.mutex(); }

 private:
  ThreadSafe const& project_;
};

class ProjectBoundTest : public ::testing::Test {
 protected:
  // Declared before `holder`, whose initializer uses it.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  FakeSubProject holder{project};
};

TEST_F(ProjectBoundTest, TakesInWhatIsBoundToTheLiveProjectsLockAndRefusesTheRestByName) {
  auto const sameLock = std::make_shared<SameLock>(*project);
  auto const other = std::make_shared<FakeProject>();
  std::weak_ptr<ThreadSafe const> gone;
  {
    // The sole owner ends with this block, which leaves `gone` expired, unlike the last case,
    // whose handle never pointed at anything.
    auto const ended = std::make_shared<FakeProject>();
    gone = ended;
  }
  struct Case {
    char const* what;
    std::weak_ptr<ThreadSafe const> boundTo;
    bool belongs;
  };
  std::vector<Case> const cases = {
      {"the holder's project", project, true},
      {"another object handing out its lock", sameLock, true},
      {"another project", other, false},
      {"a project that is gone", gone, false},
      {"no project", std::weak_ptr<ThreadSafe const>(), false},
  };
  std::weak_ptr<ThreadSafe const> const walked = project;
  ReadWriteMutex const* const lock = project->mutex();
  for (Case const& test : cases) {
    SCOPED_TRACE(test.what);
    FakeSubProject const object(test.boundTo);
    EXPECT_EQ(object.boundTo(lock), test.belongs);
    EXPECT_EQ(object.boundTo(walked, lock), test.belongs);
    EXPECT_EQ(object.boundAs(holder), test.belongs);
    if (test.belongs) {
      // The allowance is large enough for allocations to succeed and be counted; a count of zero
      // then shows that accepting an object costs none.
      FailingAllocations const counting(1 << 30);
      object.requireBoundTo(lock, "keyframe");
      object.requireBoundAs(holder, "keyframe");
      EXPECT_EQ(counting.succeeded(), 0);
    } else {
      // The refusal starts with the name passed in, so "track" below must give a message of its
      // own.
      EXPECT_EQ(exactRefusal<OrvantaException>([&] { object.requireBoundTo(lock, "keyframe"); }),
                "keyframe doesn't belong to project");
      EXPECT_EQ(exactRefusal<OrvantaException>([&] { object.requireBoundAs(holder, "track"); }),
                "track doesn't belong to project");
    }
  }
}

TEST_F(ProjectBoundTest, AHolderWhoseProjectIsGoneTakesNothingIn) {
  FakeSubProject const object(project);
  // Ends the project for both objects. They were bound to the same one, but two expired handles
  // must not pass as a match.
  project.reset();
  EXPECT_FALSE(object.boundAs(holder));
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { object.requireBoundAs(holder, "media"); }),
            "media doesn't belong to project");
}

TEST(ProjectBoundRefusal, NamesWhatAWalkFoundBoundElsewhere) {
  // Called without any object, for code that has already found the mismatch itself and needs just
  // the same wording.
  EXPECT_EQ(
      exactRefusal<OrvantaException>([] { ProjectBound::refuseForeign("vector node child"); }),
      "vector node child doesn't belong to project");
}

}  // namespace
}  // namespace Orvanta
