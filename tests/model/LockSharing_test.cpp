#include "orvanta/model/LockSharing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/Project.h"
#include "orvanta/timeline/CaptionAttributes.h"
#include "orvanta/timeline/Timeline.h"
#include "support/threads/Signal.h"
#include "support/threads/WriterThread.h"

namespace Orvanta {
namespace {

using testing::eventually;
using testing::Signal;
using testing::WriterThread;

// A part of a project that answers the project's lock as a `ThreadSafe` of its own.
struct PartKind {
  char const* name;
  std::function<std::shared_ptr<ThreadSafe const>(std::shared_ptr<Project> const&)> make;
};

std::vector<PartKind> const& partKinds() {
  static std::vector<PartKind> const kinds = {
      {"caption style",
       [](std::shared_ptr<Project> const& project) -> std::shared_ptr<ThreadSafe const> {
         return project->timeline()->captionAttributes();
       }},
      {"screen metadata",
       [](std::shared_ptr<Project> const& project) -> std::shared_ptr<ThreadSafe const> {
         return std::shared_ptr<ScreenMetaData const>(ScreenMetaData::create(project, {}, {}));
       }},
  };
  return kinds;
}

// The lock a part answers lives as long as the part, also once the project is gone: a guard
// made from the part holds it, and a writer waits for that guard.
TEST(LockSharing, APartOfAProjectKeepsItsLockAliveAndAGuardMadeFromItHoldsIt) {
  for (PartKind const& kind : partKinds()) {
    SCOPED_TRACE(kind.name);
    std::shared_ptr<Project> project = Project::create(30, 1);
    ReadWriteMutex* const lock = project->mutex();
    std::shared_ptr<ThreadSafe const> const part = kind.make(project);
    std::weak_ptr<ThreadSafe const> const handle = part;
    EXPECT_EQ(part->mutex(), lock);
    project.reset();
    ASSERT_EQ(part->mutex(), lock);
    WriterThread writer(*part->mutex());
    {
      ProjectReadLock const guard(handle);
      writer.start();
      EXPECT_TRUE(writer.isWaiting());
    }
    EXPECT_TRUE(writer.hasWritten());
  }
}

// A guard made from a part, held back by a writer that then lets go of its write lock and of
// the project, either holds the part's live lock (a second writer waits for it) or is refused:
// it is never made holding nothing.
TEST(LockSharing, AGuardOfAPartHeldBackAsTheProjectGoesHoldsALiveLockOrIsRefused) {
  for (PartKind const& kind : partKinds()) {
    SCOPED_TRACE(kind.name);
    int held = 0;
    int refused = 0;
    for (int round = 0; round < 20; ++round) {
      std::shared_ptr<Project> project = Project::create(30, 1);
      std::shared_ptr<ThreadSafe const> const part = kind.make(project);
      std::weak_ptr<ThreadSafe const> const handle = part;
      ReadWriteMutex& lock = *project->mutex();
      // The writer owns the project's last owner; the project's death waits for the guard's
      // read, if it got in first, so it runs on the writer's thread.
      Signal writes;
      Signal mayLetGo;
      std::thread writer([&] {
        {
          ReadWriteMutex::ScopedWriteLock const writing(lock);
          writes.set();
          ASSERT_TRUE(mayLetGo.wait());
        }
        project.reset();
      });
      ASSERT_TRUE(writes.wait());
      std::atomic<bool> entered{false};
      std::atomic<bool> wasRefused{false};
      Signal settled;
      Signal mayEnd;
      std::thread reader([&] {
        try {
          ProjectReadLock const guard(handle);
          entered = true;
          settled.set();
          ASSERT_TRUE(mayEnd.wait());
        } catch (DanglingWeakPtrException<ThreadSafe const> const&) {
          wasRefused = true;
          settled.set();
        }
      });
      ASSERT_TRUE(eventually([&] { return lock.waitingReaders() == 1; }));
      mayLetGo.set();
      ASSERT_TRUE(settled.wait());
      if (entered) {
        ++held;
        WriterThread second(*part->mutex());
        second.start();
        EXPECT_TRUE(second.isWaiting()) << "the guard holds nothing";
        mayEnd.set();
        reader.join();
        EXPECT_TRUE(second.hasWritten());
      } else {
        ++refused;
        EXPECT_TRUE(wasRefused.load());
        reader.join();
      }
      writer.join();
    }
    EXPECT_EQ(held + refused, 20);
  }
}

}  // namespace
}  // namespace Orvanta
