#include "orvanta/model/ThreadSafe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ReadWriteMutex.h"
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

// A project stand-in that owns its lock and counts its deaths. Its answer lives in memory of
// its own that its death frees, so that a read of a dead project shows under AddressSanitizer
// and reads another value elsewhere.
class OwnedLockProject : public ThreadSafe {
 public:
  explicit OwnedLockProject(std::atomic<int>& deaths) : deaths_(deaths) {}
  ~OwnedLockProject() override {
    *answer_ = 0;
    deaths_.fetch_add(1);
  }
  OwnedLockProject(OwnedLockProject const&) = delete;
  OwnedLockProject& operator=(OwnedLockProject const&) = delete;

  ReadWriteMutex* mutex() const override { return lock_.get(); }
  int answer() const { return *answer_; }

 private:
  std::atomic<int>& deaths_;
  std::unique_ptr<int> answer_ = std::make_unique<int>(42);
  std::unique_ptr<ReadWriteMutex> lock_ = std::make_unique<ReadWriteMutex>();
};

// Another object answering a project's lock, which keeps that project alive.
class KeepingPart : public ThreadSafe {
 public:
  explicit KeepingPart(std::shared_ptr<OwnedLockProject> project) : project_(std::move(project)) {}
  ReadWriteMutex* mutex() const override { return project_->mutex(); }

 private:
  std::shared_ptr<OwnedLockProject> project_;
};

// ReadHeld the reading thread holds the read of the project under which it reads.
enum class ReadHeld {
  kKeyedGuard,        // a guard of a project the thread has read before
  kFirstReadGuard,    // the thread's first read of the project
  kNestedGuard,       // a guard nested in a keyed one
  kListedGuard,       // a guard listed among the reading threads: every slot is busy
  kThreadLocalGuard,  // a keyed guard of a thread-local object, after the thread handed its
                      // record back (the thread then reads without it, listed)
  kSharedRead,        // a shared read, as a list holds
  kShareScope,        // a share scope
  kListedLockRead,    // a read of the lock itself, listed: every slot is busy
  kWriteLock,         // the write lock, under which the thread's reads are levels of it
};

// What the reading thread ends, or lets go of, inside that read once the host's other owners
// are gone: each keeps the project's last owner.
enum class LastOwnerRoute {
  kList,                // a list of the project's parts
  kSharedRead,          // a shared read
  kShareScope,          // a share scope
  kListedGuardOfAPart,  // a listed guard of a part that keeps the project
  kOwnLastOwner,        // its own owner of the project
  kPartItKept,          // a part that keeps the project, read through a keyed guard
};

std::string nameOf(ReadHeld where, LastOwnerRoute route) {
  static constexpr char const* kWheres[] = {"keyed guard",
                                            "first-read guard",
                                            "nested guard",
                                            "listed guard",
                                            "thread-local object's keyed guard past the hand-back",
                                            "shared read",
                                            "share scope",
                                            "listed read of the lock itself",
                                            "write lock"};
  static constexpr char const* kRoutes[] = {"a list",
                                            "a shared read",
                                            "a share scope",
                                            "a listed guard of a part",
                                            "its own last owner",
                                            "a part it kept"};
  return std::string("read held by a ") + kWheres[static_cast<int>(where)] + ", ending " +
         kRoutes[static_cast<int>(route)];
}

// Guards of other projects held, innermost last, so that every slot of the thread is busy.
class EveryOtherSlotBusy {
 public:
  explicit EveryOtherSlotBusy(std::atomic<int>& deaths) {
    for (int i = 0; i < 12; ++i) {
      projects_.push_back(makeThreadSafe<OwnedLockProject>(deaths));
      guards_.push_back(std::make_unique<ProjectReadLock const>(projects_.back()));
    }
  }
  ~EveryOtherSlotBusy() {
    while (!guards_.empty()) {
      guards_.pop_back();
    }
  }
  EveryOtherSlotBusy(EveryOtherSlotBusy const&) = delete;
  EveryOtherSlotBusy& operator=(EveryOtherSlotBusy const&) = delete;

 private:
  std::vector<std::shared_ptr<OwnedLockProject>> projects_;
  std::vector<std::unique_ptr<ProjectReadLock const>> guards_;
};

// Thread-local objects made before the thread's first read, so that they end after the lock's
// own, once the thread has handed its record back: a guard, and then, before the guard ends,
// `body`.
struct GuardAtThreadEnd {
  std::optional<ProjectReadLock> guard;
};
struct RunAtThreadEnd {
  std::function<void()> body;
  ~RunAtThreadEnd() {
    if (body) {
      body();
    }
  }
};
thread_local GuardAtThreadEnd tGuardAtThreadEnd;
thread_local RunAtThreadEnd tAtThreadEnd;

// Runs `body` under a read of `project` held `where`.
void readHeld(ReadHeld where, std::weak_ptr<ThreadSafe const> const& project, ReadWriteMutex& lock,
              std::function<void()> const& body) {
  switch (where) {
    case ReadHeld::kKeyedGuard: {
      {
        ProjectReadLock const keys(project);
      }
      ProjectReadLock const lock(project);
      body();
      return;
    }
    case ReadHeld::kFirstReadGuard: {
      ProjectReadLock const lock(project);
      body();
      return;
    }
    case ReadHeld::kNestedGuard: {
      {
        ProjectReadLock const keys(project);
      }
      ProjectReadLock const outer(project);
      ProjectReadLock const inner(project);
      body();
      return;
    }
    case ReadHeld::kListedGuard: {
      std::atomic<int> others{0};
      EveryOtherSlotBusy const busy(others);
      ProjectReadLock const lock(project);
      body();
      return;
    }
    case ReadHeld::kThreadLocalGuard:
      tGuardAtThreadEnd.guard.reset();
      tAtThreadEnd.body = body;
      { ProjectReadLock const keys(project); }
      tGuardAtThreadEnd.guard.emplace(project);
      return;
    case ReadHeld::kSharedRead: {
      auto const shared = ProjectReadLock::share(project);
      body();
      return;
    }
    case ReadHeld::kShareScope: {
      ProjectReadLock::ShareScope const scope(project);
      body();
      return;
    }
    case ReadHeld::kListedLockRead: {
      std::atomic<int> others{0};
      EveryOtherSlotBusy const busy(others);
      ReadWriteMutex::ScopedReadLock const read(lock);
      body();
      return;
    }
    case ReadHeld::kWriteLock: {
      ReadWriteMutex::ScopedWriteLock const write(lock);
      body();
      return;
    }
  }
}

// A project whose last owner goes on a thread that reads it finishes dying only once that
// thread's last read of its lock ends, whatever the thread ended to let the owner go: every read
// made under the held read is of the live project, and the project is dead once it ends.
TEST(ThreadSafe, ADeathOnAThreadReadingTheLockWaitsForThatThreadsLastRead) {
  for (ReadHeld const where :
       {ReadHeld::kKeyedGuard, ReadHeld::kFirstReadGuard, ReadHeld::kNestedGuard,
        ReadHeld::kListedGuard, ReadHeld::kThreadLocalGuard, ReadHeld::kSharedRead,
        ReadHeld::kShareScope, ReadHeld::kListedLockRead, ReadHeld::kWriteLock}) {
    for (LastOwnerRoute const route :
         {LastOwnerRoute::kList, LastOwnerRoute::kSharedRead, LastOwnerRoute::kShareScope,
          LastOwnerRoute::kListedGuardOfAPart, LastOwnerRoute::kOwnLastOwner,
          LastOwnerRoute::kPartItKept}) {
      std::string const name = nameOf(where, route);
      SCOPED_TRACE(name);
      std::atomic<int> deaths{0};
      auto project = makeThreadSafe<OwnedLockProject>(deaths);
      OwnedLockProject const* const raw = project.get();
      std::weak_ptr<ThreadSafe const> const handle = project;
      // The owners the reading thread lets go of, which only it touches once it runs (they
      // outlive it, as a thread-local object may need them after its thread's function).
      std::shared_ptr<OwnedLockProject> ownOwner =
          route == LastOwnerRoute::kOwnLastOwner ? project : nullptr;
      std::shared_ptr<KeepingPart> part =
          route == LastOwnerRoute::kListedGuardOfAPart || route == LastOwnerRoute::kPartItKept
              ? makeThreadSafe<KeepingPart>(project)
              : nullptr;
      std::weak_ptr<ThreadSafe const> const partHandle = part;
      Signal routeHeld;
      Signal ownersGone;
      std::thread reader([&] {
        readHeld(where, handle, *raw->mutex(), [&] {
          std::optional<MTVector<int>> list;
          std::shared_ptr<ProjectReadLock const> shared;
          std::optional<ProjectReadLock::ShareScope> scope;
          std::optional<EveryOtherSlotBusy> busy;
          std::optional<ProjectReadLock> partGuard;
          std::atomic<int> others{0};
          switch (route) {
            case LastOwnerRoute::kList:
              list.emplace(handle);
              break;
            case LastOwnerRoute::kSharedRead:
              shared = ProjectReadLock::share(handle);
              break;
            case LastOwnerRoute::kShareScope:
              scope.emplace(handle);
              break;
            case LastOwnerRoute::kListedGuardOfAPart:
              busy.emplace(others);
              partGuard.emplace(partHandle);
              part.reset();
              break;
            case LastOwnerRoute::kOwnLastOwner:
              break;
            case LastOwnerRoute::kPartItKept: {
              ProjectReadLock const keys(partHandle);
            }
              partGuard.emplace(partHandle);
              break;
          }
          routeHeld.set();
          ASSERT_TRUE(ownersGone.wait());
          list.reset();
          shared.reset();
          scope.reset();
          partGuard.reset();
          busy.reset();
          ownOwner.reset();
          part.reset();
          EXPECT_EQ(deaths.load(), 0) << "the project died under the read";
          EXPECT_EQ(raw->answer(), 42);
        });
        if (where != ReadHeld::kThreadLocalGuard) {
          EXPECT_EQ(deaths.load(), 1) << "the project outlived the read";
        }
      });
      ASSERT_TRUE(routeHeld.wait());
      project.reset();
      ownersGone.set();
      reader.join();
      EXPECT_EQ(deaths.load(), 1);
    }
  }
}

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
TEST(ThreadSafe, APartOfAProjectKeepsItsLockAliveAndAGuardMadeFromItHoldsIt) {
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
TEST(ThreadSafe, AGuardOfAPartHeldBackAsTheProjectGoesHoldsALiveLockOrIsRefused) {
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
