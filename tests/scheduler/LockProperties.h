#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "engine/Watcher.h"

namespace Orvanta {
class ReadWriteMutex;
}  // namespace Orvanta

namespace Orvanta::testing {

// The project lock's promises, checked at every step of a scheduled run, and as a thread enters a
// lock, against what the scene's threads hold (which their guards tell: `Reading`, `Writing`)
// and where the scheduler has them stopped. Each is named as in the lock's header and its model,
// and a run that breaks one fails with that name:
// - exclusion: no thread reads or writes a lock while another thread writes it;
// - heldBackReadersAwake: a reader held back never sleeps while readers hold the lock and no
//   writer does, it would sleep on while readers come and go; asked while no thread holds the
//   registry's mutex. Every wake-up of held-back readers is made under that mutex, in the section
//   that changes what holds them back (a writer leaving drops the gate and notifies, a reader let
//   in notifies, before either releases it): while a thread holds it, a wake-up may be under way
//   whatever the bound, and once none does, every wake-up due has been made;
// - letInOnReadersInside: a reader that had to ask under the registry's mutex is let in while a
//   writer waits only on readers there at some instant of its asking: another reader that holds
//   the lock, that has released it with the release not yet visible, or that may be on its fast
//   path (counted and not yet through the gate, which the lock takes for inside: any reader
//   asking that is not blocked); never on readers queued for the mutex or held back;
// - deathEndsClean: a lock finishes dying with no reader waiting on its condition (the slots it
//   leaves, which the model checks too, are no step of a scene's thread to read);
// - noDeathUnderAnotherRead: a lock never finishes dying while another thread than the one
//   destroying it holds a read of it;
// - noDeathUnderOwnRead: a project owned through `ThreadSafe::Deleter` never dies on a thread
//   that reads or writes its lock: its death waits for that thread's last read to end;
// - heldBackRefusedOnceDying: a reader asleep held back (uncounted) when a lock begins dying is
//   refused, never let in: the dying lock did not wait for it, and its project's last owner has
//   gone;
// - noTouchAfterDeath: nothing touches a lock once it has died;
// - noThreadWaitsForEver: never is every thread that has not ended blocked.
// The threads' own checks and the lock's invariants (which the scheduled build checks) fail a
// run too.
class LockProperties : public Watcher {
 public:
  struct Lock {
    std::string name;
    ReadWriteMutex const* mutex;
    bool ownedThroughDeleter = false;  // its project's
  };

  // Starts a run of the threads named `threads` on `locks`; `references` answers the
  // fingerprint of the shared references to the scene's projects.
  void begin(std::vector<std::string> threads, std::vector<Lock> locks,
             std::function<std::uint64_t()> references);

  // What the scene's guards tell, on the thread that takes or releases a lock (the index of
  // `locks`). A read ends for the thread that took it, released on whichever thread.
  void readBegins(int thread, int lock);
  void readEnters(int thread, int lock);
  void readRefused(int thread, int lock);
  void readEnds(int taker, int lock);
  // The read has been released, on the calling thread.
  void readReleased(int lock);
  void writeBegins(int thread, int lock);
  void writeEnters(int thread, int lock);
  void writeRefused(int thread, int lock);
  void writeEnds(int thread, int lock);
  void lockDied(int lock);

  // Whether `thread` has asked for the write lock of `lock` and does not hold it yet.
  bool asksToWrite(int thread, int lock) const;
  // Whether `thread` sleeps in its request for the write (read) lock of `lock`.
  bool waitsToWrite(int thread, int lock) const;
  bool waitsToRead(int thread, int lock) const;
  // Whether `thread` holds the write lock of `lock`; whether it has held it and let it go.
  bool writes(int thread, int lock) const;
  bool wrote(int thread, int lock) const;

  void stepped(int thread, Step const& step, std::uint64_t before, std::uint64_t after) override;
  std::string broken() override;
  std::string nameOf(void const* object) override;
  std::string nameOfValue(void const* object, std::uint64_t value) override;
  bool ownWord(void const* word) override;
  bool holdsSerials(void const* word) override;
  std::uint64_t references() override { return references_(); }

 private:
  // A lock request under way.
  struct Request {
    enum Kind : unsigned char { kNone, kRead, kWrite };
    Kind kind = kNone;
    int lock = -1;
    bool slowPath = false;  // it took the registry's mutex
    // Of its latest section under that mutex: whether readers were inside (or on their way,
    // or leaving) at some instant of it, and whether a writer waited.
    bool inSection = false;
    bool readersThere = false;
    bool writerWaited = false;
    int waitingRaised = 0;  // a write request's count in `ReaderRegistry::waiting`
    // A read request's thread waits on a condition (held back, uncounted) and has not taken the
    // registry's mutex again; and whether the lock began dying meanwhile.
    bool asleep = false;
    bool asleepAtDeath = false;
  };

  struct Holding {
    int reads = 0;
    int writes = 0;
    bool wrote = false;
    // A read being released on this thread, then released with the release's store still in
    // the thread's buffer: the lock may count it still.
    enum Leaving : unsigned char { kNo, kDraining, kReleasing };
    Leaving leaving = kNo;
  };

  Holding& at(int thread, int lock) { return holdings_[thread * locks_.size() + lock]; }
  Holding const& at(int thread, int lock) const { return holdings_[thread * locks_.size() + lock]; }
  // A name for how exclusion is broken, or empty.
  std::string exclusionBroken(int lock) const;
  // Checks every property as a thread enters, which it may leave before its next step.
  void failIfBroken();
  // The properties that hold between any two steps, all but noThreadWaitsForEver, which is asked
  // only where every thread stands at a step (`broken`): a name for the one that does not hold
  // and how, or empty.
  std::string brokenBetweenSteps();
  // A step that marks a slot of a lock as dying: the first begins the lock's death, which
  // every reader of it then asleep held back sees on waking.
  void markedDying(Step const& step, std::uint64_t before, std::uint64_t after);
  // Whether, for `thread`'s read of `lock`, readers are inside or on their way.
  bool readersThere(int thread, int lock) const;
  bool writerWaits(int lock) const;
  std::string threadName(int thread) const;
  // The registry's record at position `record`, named after the threads that used it.
  std::string recordName(std::size_t record) const;
  // Fails the run: `property` does not hold, as `how` tells.
  [[noreturn]] static void fail(char const* property, std::string const& how);

  std::vector<std::string> threads_;
  std::vector<Lock> locks_;
  std::vector<bool> dead_;
  std::vector<Request> requests_;
  std::vector<Holding> holdings_;
  // The threads that used each of the registry's records, by position, in turn.
  std::vector<std::vector<int>> recordOwners_;
  // The thread that holds the registry's mutex, or -1.
  int registryHolder_ = -1;
  std::function<std::uint64_t()> references_;
};

}  // namespace Orvanta::testing
