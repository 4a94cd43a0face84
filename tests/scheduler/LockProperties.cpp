/*
 * Keeps a model of which thread holds, asks for or is releasing which lock, and fails the
 * scheduled run when that model and the scheduler's view contradict a promise of the lock. Two
 * streams feed it: the guards' calls around each read and write, and `stepped`, which infers from
 * single memory and mutex steps what the guards cannot tell, such as who is asleep held back.
 * `begin` has to come first, since it sizes the tables that the other calls index without bounds
 * checks. The checks run between steps and again as a thread enters a lock. The naming methods
 * turn addresses and slot values into words for a printed schedule.
 */
#include "LockProperties.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "orvanta/model/ReadWriteMutex.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"
#include "orvanta/model/detail/lock/ReaderRegistry.h"
#include "orvanta/model/detail/lock/ReaderSlot.h"
#include "orvanta/model/detail/lock/ThreadSerial.h"

// The registry's records are read here while the scheduler has every thread stopped, which the
// thread-safety analysis cannot know.
#if defined(__clang__)
#define ORVANTA_BETWEEN_STEPS __attribute__((no_thread_safety_analysis))
#else
#define ORVANTA_BETWEEN_STEPS
#endif

namespace Orvanta::testing {

using detail::ReaderRecord;
using detail::ReaderRegistry;
using detail::ReaderSlot;
using detail::ThreadSerial;

namespace {

// The range is half open: the address one past the end belongs to the next object, so two locks
// side by side are never confused.
bool within(void const* object, void const* begin, std::size_t size) {
  auto const* const at = static_cast<unsigned char const*>(object);
  auto const* const first = static_cast<unsigned char const*>(begin);
  return at >= first && at < first + size;
}

}  // namespace

// The tables are sized from the members, so the names and locks have to be moved in first.
// `holdings_` is one flat table, a row for each thread: with 3 threads and 2 locks it has 6
// entries, and thread 2 on lock 1 is entry 2 * 2 + 1 = 5.
void LockProperties::begin(std::vector<std::string> threads, std::vector<Lock> locks,
                           std::function<std::uint64_t()> references) {
  references_ = std::move(references);
  threads_ = std::move(threads);
  locks_ = std::move(locks);
  dead_.assign(locks_.size(), false);
  requests_.assign(threads_.size(), Request{});
  holdings_.assign(threads_.size() * locks_.size(), Holding{});
  recordOwners_.clear();
  registryHolder_ = -1;
}

// A whole new request replaces the old one, so no flag of an earlier read, such as
// `asleepAtDeath`, can be held against this one.
void LockProperties::readBegins(int thread, int lock) {
  requests_[thread] = Request{Request::kRead, lock};
}

// Takes the request out before judging it, so that the checks run by `failIfBroken` no longer see
// the thread as asking. What `stepped` gathered in the request is the evidence for both checks
// here.
void LockProperties::readEnters(int thread, int lock) {
  Request const request = std::exchange(requests_[thread], Request{});
  if (request.asleepAtDeath) {
    fail("heldBackRefusedOnceDying", threadName(thread) + " was let into " + locks_[lock].name +
                                         ", which began dying while it slept held back");
  }
  // A thread that already writes the lock reads it as one more level of its own write lock, so a
  // waiting writer has no bearing on it.
  bool const writersOwn = at(thread, lock).writes > 0;
  if (request.slowPath && !writersOwn && request.writerWaited && !request.readersThere) {
    fail("letInOnReadersInside", threadName(thread) + " was let into " + locks_[lock].name +
                                     " while a writer waited, with no reader inside or on its way");
  }
  // Counted before the check, so that a read let in beside another thread's write is caught at
  // once, even if it ends before the thread's next step.
  ++at(thread, lock).reads;
  failIfBroken();
}

void LockProperties::failIfBroken() {
  if (std::string const broken = brokenBetweenSteps(); !broken.empty()) {
    Scheduler::instance().fail("a property does not hold: " + broken);
  }
}

void LockProperties::fail(char const* property, std::string const& how) {
  Scheduler::instance().fail(std::string("a property does not hold: ") + property + ": " + how);
}

// A thread with both counts above zero is taken for a writer only, as its reads are levels of its
// write. If thread 0 has one write and one read and thread 1 has one read, `writer` is 0 and
// `reader` is 1, which breaks exclusion; thread 0 alone would not.
std::string LockProperties::exclusionBroken(int lock) const {
  int writer = -1;
  int reader = -1;  // a thread reading the lock that does not write it
  for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
    Holding const& holding = at(static_cast<int>(thread), lock);
    if (holding.writes > 0) {
      if (writer >= 0) {
        return "exclusion: " + threadName(static_cast<int>(thread)) + " writes " +
               locks_[lock].name + " while " + threadName(writer) + " writes it";
      }
      writer = static_cast<int>(thread);
    } else if (holding.reads > 0) {
      reader = static_cast<int>(thread);
    }
  }
  if (writer >= 0 && reader >= 0) {
    return "exclusion: " + threadName(writer) + " writes " + locks_[lock].name + " while " +
           threadName(reader) + " reads it";
  }
  return {};
}

void LockProperties::readRefused(int thread, int /*lock*/) {
  requests_[thread] = Request{};
}

// The count falls for the thread that took the read, but the mark goes to the calling thread,
// whose store buffer will hold the release. When R takes a read and H releases it, R's `reads`
// drops and H's `leaving` is set. Off the scheduler's threads `self` is negative and there is
// nothing to mark.
void LockProperties::readEnds(int taker, int lock) {
  --at(taker, lock).reads;
  int const releasing = Scheduler::instance().self();
  if (releasing >= 0) {
    at(releasing, lock).leaving = Holding::kReleasing;
  }
}

// Moves the mark on from `kReleasing`, which `brokenBetweenSteps` leaves alone, to `kDraining`,
// which it clears once the thread's buffer is empty. Without the two stages, a buffer that is
// empty before the release has stored anything would end the mark too early.
void LockProperties::readReleased(int lock) {
  int const releasing = Scheduler::instance().self();
  if (releasing >= 0) {
    at(releasing, lock).leaving = Holding::kDraining;
  }
}

void LockProperties::writeBegins(int thread, int lock) {
  requests_[thread] = Request{Request::kWrite, lock};
}

void LockProperties::writeEnters(int thread, int lock) {
  requests_[thread] = Request{};
  ++at(thread, lock).writes;
  failIfBroken();
}

void LockProperties::writeRefused(int thread, int /*lock*/) {
  requests_[thread] = Request{};
}

// `wrote` stays set until the next `begin`, even if the thread writes the lock again.
void LockProperties::writeEnds(int thread, int lock) {
  --at(thread, lock).writes;
  at(thread, lock).wrote = true;
}

// Judges the death against what threads hold and wait on at this moment. The lock is marked dead
// only at the end; from then on `stepped` fails the run on any step whose object lies within the
// mutex.
void LockProperties::lockDied(int lock) {
  Scheduler const& scheduler = Scheduler::instance();
  int const destroyer = scheduler.self();
  // Asked only of locks whose project is owned through the deleter. For other locks a read held by
  // the destroying thread passes, as the loop below skips that thread's reads too.
  if (locks_[lock].ownedThroughDeleter && destroyer >= 0 &&
      (at(destroyer, lock).reads > 0 || at(destroyer, lock).writes > 0)) {
    fail("noDeathUnderOwnRead",
         locks_[lock].name + " has died on " + threadName(destroyer) + ", which holds its lock");
  }
  for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
    int const t = static_cast<int>(thread);
    if (t != destroyer && at(t, lock).reads > 0) {
      fail("noDeathUnderAnotherRead",
           locks_[lock].name + " has died while " + threadName(t) + " reads it");
    }
    // The address waited on is compared with the bytes of the mutex, so a thread asleep on the
    // registry's writers' condition does not count.
    if (scheduler.running(t) &&
        within(scheduler.waitsOn(t), locks_[lock].mutex, sizeof(ReadWriteMutex))) {
      fail("deathEndsClean",
           locks_[lock].name + " has died while " + threadName(t) + " waits on its condition");
    }
  }
  dead_[lock] = true;
}

// True from `writeBegins` until `writeEnters` or `writeRefused` clears the request, whether or not
// the thread has begun to wait.
bool LockProperties::asksToWrite(int thread, int lock) const {
  Request const& request = requests_[thread];
  return request.kind == Request::kWrite && request.lock == lock;
}

// Unlike `waitsToRead`, this does not look at which condition the thread sleeps on.
bool LockProperties::waitsToWrite(int thread, int lock) const {
  Request const& request = requests_[thread];
  return request.kind == Request::kWrite && request.lock == lock &&
         Scheduler::instance().sleeps(thread);
}

bool LockProperties::waitsToRead(int thread, int lock) const {
  // Held back: asleep on the lock's own condition (a reader that becomes the project's last
  // owner waits on the writers' condition for the lock to die).
  Request const& request = requests_[thread];
  Scheduler const& scheduler = Scheduler::instance();
  return request.kind == Request::kRead && request.lock == lock && scheduler.sleeps(thread) &&
         within(scheduler.waitsOn(thread), locks_[lock].mutex, sizeof(ReadWriteMutex));
}

bool LockProperties::writes(int thread, int lock) const {
  return at(thread, lock).writes > 0;
}

bool LockProperties::wrote(int thread, int lock) const {
  return at(thread, lock).wrote;
}

// Updates the model from one step of `thread`. The request's flags follow the registry's mutex:
// taking it opens a section, and unlocking it or waiting while holding it closes the section.
ORVANTA_BETWEEN_STEPS void LockProperties::stepped(int thread, Step const& step,
                                                   std::uint64_t before, std::uint64_t after) {
  ReaderRegistry& registry = ReaderRegistry::instance();
  for (std::size_t lock = 0; lock < locks_.size(); ++lock) {
    if (dead_[lock] && within(step.object, locks_[lock].mutex, sizeof(ReadWriteMutex))) {
      fail("noTouchAfterDeath",
           threadName(thread) + " touches " + locks_[lock].name + "'s lock after it died");
    }
  }
  // A record is named after the threads that used it.
  if (ReaderRecord const* const own = ReaderRecord::existing()) {
    for (std::size_t i = 0; i < registry.records.size(); ++i) {
      if (registry.records[i] == own) {
        // Grows the list to reach position `i` and never shrinks it: with one entry and `i` at 3
        // it becomes 4 long. A thread is added only when it differs from the last user, so its
        // repeated steps add nothing.
        recordOwners_.resize(std::max(recordOwners_.size(), i + 1));
        if (recordOwners_[i].empty() || recordOwners_[i].back() != thread) {
          recordOwners_[i].push_back(thread);
        }
      }
    }
  }
  Request& request = requests_[thread];
  // The kind is tested first because an idle request has lock -1, which must not be used as an
  // index. The gate sits at the mutex's own address, and reading 0 from it means no writer holds
  // readers back, so `letInOnReadersInside` is not asked of this read.
  if (request.kind == Request::kRead && step.kind == Step::kLoad &&
      step.object == locks_[request.lock].mutex && after == 0) {
    request.slowPath = false;  // through the gate: let in on the fast path
  }
  markedDying(step, before, after);
  // Every condition of the lock is waited on with the registry's mutex, which a wait gives up
  // and takes again as it wakes (a step taking the mutex).
  if (step.object == &registry.mutex && step.kind == Step::kLock) {
    registryHolder_ = thread;
    request.asleep = false;
    if (request.kind == Request::kRead) {
      request.slowPath = true;
      request.inSection = true;
      // Assigned afresh rather than added to: a reader that slept and woke is judged by its latest
      // section, and readers seen before it slept do not excuse letting it in now.
      request.readersThere = readersThere(thread, request.lock);
      request.writerWaited = writerWaits(request.lock);
    }
  } else if ((step.object == &registry.mutex && step.kind == Step::kUnlock) ||
             (step.kind == Step::kWait && registryHolder_ == thread)) {
    registryHolder_ = -1;
    request.inSection = false;
    // A plain unlock gives false here; only a read request that gave the mutex up by waiting
    // counts as asleep, until it takes the mutex again.
    request.asleep = step.kind == Step::kWait && request.kind == Request::kRead;
  }
  if (step.kind == Step::kUpdate && step.object == &ReaderRegistry::waiting &&
      request.kind == Request::kWrite) {
    // Adds the change this thread made to the shared count, not its total: a step from 1 to 2 adds
    // 1, and one from 2 to 1 takes it away again.
    request.waitingRaised += static_cast<int>(after) - static_cast<int>(before);
  }
}

// An update that leaves the word as it was marks nothing. Only the change from a lock's plain
// address to that address with `kDying` counts, and each read request then asleep on that lock is
// flagged, so that `readEnters` fails if it is let in after all.
void LockProperties::markedDying(Step const& step, std::uint64_t before, std::uint64_t after) {
  if (step.kind != Step::kUpdate || before == after) {
    return;
  }
  for (std::size_t lock = 0; lock < locks_.size(); ++lock) {
    auto const address = reinterpret_cast<std::uintptr_t>(locks_[lock].mutex);
    if (before != address || after != (address | ReaderSlot::kDying)) {
      continue;
    }
    for (Request& request : requests_) {
      if (request.kind == Request::kRead && request.lock == static_cast<int>(lock) &&
          request.asleep) {
        request.asleepAtDeath = true;
      }
    }
  }
}

// One running thread that is not blocked is enough to clear the run. If all have ended, `running`
// stays false and the answer is empty, so a finished run is not taken for a deadlock.
std::string LockProperties::broken() {
  if (std::string broken = brokenBetweenSteps(); !broken.empty()) {
    return broken;
  }
  // Asked where every thread stands at a step of its own.
  Scheduler const& scheduler = Scheduler::instance();
  bool running = false;
  for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
    int const t = static_cast<int>(thread);
    if (scheduler.running(t)) {
      if (!scheduler.blocked(t)) {
        return {};
      }
      running = true;
    }
  }
  return running ? "noThreadWaitsForEver: every thread that has not ended is blocked"
                 : std::string();
}

// Besides checking, this brings the model up to date, so a call left out could lose a moment at
// which a reader was inside or a writer waited.
std::string LockProperties::brokenBetweenSteps() {
  Scheduler& scheduler = Scheduler::instance();
  for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
    Request& request = requests_[thread];
    if (request.inSection && request.kind == Request::kRead) {
      // Once true, it stays true for the section: the promise asks for readers at some instant of
      // the asking, not at its end.
      request.readersThere =
          request.readersThere || readersThere(static_cast<int>(thread), request.lock);
      request.writerWaited = request.writerWaited || writerWaits(request.lock);
    }
    // With nothing left in the thread's buffer, its finished releases are visible to the others,
    // so the lock has no more cause to count them. A release still under way keeps its mark.
    if (!scheduler.buffers(static_cast<int>(thread))) {
      for (std::size_t lock = 0; lock < locks_.size(); ++lock) {
        Holding& holding = at(static_cast<int>(thread), static_cast<int>(lock));
        if (holding.leaving == Holding::kDraining) {
          holding.leaving = Holding::kNo;
        }
      }
    }
  }
  for (std::size_t lock = 0; lock < locks_.size(); ++lock) {
    int const l = static_cast<int>(lock);
    if (std::string broken = exclusionBroken(l); !broken.empty()) {
      return broken;
    }
    int reader = -1;  // a thread reading the lock, which then no thread writes
    for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
      if (at(static_cast<int>(thread), l).reads > 0 &&
          at(static_cast<int>(thread), l).writes == 0) {
        reader = static_cast<int>(thread);
      }
    }
    // With no reader inside, sleeping is allowed, and while the registry's mutex is held a wake-up
    // may still be on its way.
    if (reader < 0 || registryHolder_ >= 0) {
      continue;
    }
    for (std::size_t thread = 0; thread < threads_.size(); ++thread) {
      if (waitsToRead(static_cast<int>(thread), l)) {
        return "heldBackReadersAwake: " + threadName(static_cast<int>(thread)) +
               " sleeps held back from " + locks_[lock].name + " while " + threadName(reader) +
               " reads it and no thread writes it";
      }
    }
  }
  return {};
}

// Leans towards true, so that the lock is not blamed for counting a reader the model is unsure of.
// With F asking and not blocked, S may be let in on F's possible count; once F is blocked and
// holds nothing, it no longer serves.
bool LockProperties::readersThere(int thread, int lock) const {
  Scheduler& scheduler = Scheduler::instance();
  if (at(thread, lock).reads > 0) {
    return true;  // its own read, which a nested read is let in on
  }
  for (std::size_t other = 0; other < threads_.size(); ++other) {
    int const o = static_cast<int>(other);
    if (o == thread) {
      continue;
    }
    Holding const& holding = at(o, lock);
    // Reads beneath a thread's own write are left out, since that thread is inside as a writer. A
    // release not yet visible still counts.
    if ((holding.reads > 0 && holding.writes == 0) || holding.leaving != Holding::kNo) {
      return true;
    }
    Request const& request = requests_[other];
    if (request.kind == Request::kRead && request.lock == lock && !scheduler.blocked(o)) {
      return true;  // possibly on its fast path, counted and not yet through the gate
    }
  }
  return false;
}

// Asking is not enough: the writer must have raised `waiting` and not lowered it again, which is
// what `waitingRaised` above zero says.
bool LockProperties::writerWaits(int lock) const {
  for (Request const& request : requests_) {
    if (request.kind == Request::kWrite && request.lock == lock && request.waitingRaised > 0) {
      return true;
    }
  }
  return false;
}

// Tests run from the exact address to the enclosing range: the gate shares the mutex's address, so
// it is tried before the range that stands for the readers' condition. An unknown address gives an
// empty name.
ORVANTA_BETWEEN_STEPS std::string LockProperties::nameOf(void const* object) {
  ReaderRegistry& registry = ReaderRegistry::instance();
  if (object == &registry.mutex) {
    return "the registry's mutex";
  }
  if (object == &registry.writers) {
    return "the writers' condition";
  }
  if (object == &ReaderRegistry::waiting) {
    return "waiting";
  }
  if (object == &ReaderRegistry::processFences) {
    return "processFences";
  }
  if (object == ThreadSerial::counter()) {
    return "the serials' counter";
  }
  for (Lock const& lock : locks_) {
    if (object == lock.mutex) {
      return lock.name + ".gate";
    }
    if (within(object, lock.mutex, sizeof(ReadWriteMutex))) {
      return lock.name + ".readers' condition";
    }
  }
  for (std::size_t r = 0; r < registry.records.size(); ++r) {
    ReaderRecord const& record = *registry.records[r];
    if (object == &record.taker) {
      return recordName(r) + "'s taker";
    }
    for (std::size_t s = 0; s < record.slots.size(); ++s) {
      ReaderSlot const& slot = record.slots[s];
      if (!within(object, &slot, sizeof slot)) {
        continue;
      }
      std::string name = recordName(r) + "'s slot " + std::to_string(s);
      if (object == &slot.lock) {
        return name + ".lock";
      }
      if (object == &slot.entered) {
        return name + ".entered";
      }
      if (object == &slot.left) {
        return name + ".left";
      }
      if (object == &slot.leftElsewhere) {
        return name + ".leftElsewhere";
      }
      // Reached by any address in the slot that matches none of the four fields above, so a field
      // added to the slot would be reported under this name until it has a test of its own.
      return name + ".queued";
    }
  }
  return {};
}

bool LockProperties::ownWord(void const* word) {
  // A slot's counters and queued mark, which only its thread writes (the lock checks it counts
  // in its own slots).
  ReaderRecord const* const own = ReaderRecord::existing();
  // A thread that has no record yet has no slots, so no word can be its own.
  if (own == nullptr) {
    return false;
  }
  return std::any_of(own->slots.begin(), own->slots.end(), [word](ReaderSlot const& slot) {
    return word == &slot.entered || word == &slot.left || word == &slot.queued;
  });
}

// Asked during the running thread's step, when no other thread is inside a step: each has left
// the registry's records whole.
ORVANTA_BETWEEN_STEPS bool LockProperties::holdsSerials(void const* word) {
  if (word == ThreadSerial::counter()) {
    return true;
  }
  std::vector<ReaderRecord*> const& records = ReaderRegistry::instance().records;
  return std::any_of(records.begin(), records.end(),
                     [word](ReaderRecord const* record) { return word == &record->taker; });
}

// Only words that `nameOf` calls a slot's lock are read as addresses; a counter that happened to
// equal an address keeps its number. For a lock P, its bare address gives "P" and the address with
// `kDying` gives "P | dying".
std::string LockProperties::nameOfValue(void const* object, std::uint64_t value) {
  if (!nameOf(object).ends_with(".lock") || value == 0) {
    return {};
  }
  // A slot's word: a lock's address, marked while it dies or once it has died.
  auto const address = static_cast<std::uintptr_t>(value);
  for (Lock const& lock : locks_) {
    auto const bound = reinterpret_cast<std::uintptr_t>(lock.mutex);
    if (address == bound) {
      return lock.name;
    }
    if (address == (bound | ReaderSlot::kDying)) {
      return lock.name + " | dying";
    }
    if (address == (bound | ReaderSlot::kDead)) {
      return lock.name + " | dead";
    }
  }
  return {};
}

// A record used by A and then by B is named "A/B". One that no step has been matched to, perhaps
// past the end of `recordOwners_`, is named by position, as in "record 3".
std::string LockProperties::recordName(std::size_t record) const {
  std::string name;
  for (int const user :
       record < recordOwners_.size() ? recordOwners_[record] : std::vector<int>()) {
    name += (name.empty() ? "" : "/") + threadName(user);
  }
  return name.empty() ? "record " + std::to_string(record) : name;
}

// An index outside the run's threads, such as -1, gets a general name instead of reading past the
// list.
std::string LockProperties::threadName(int thread) const {
  return thread >= 0 && static_cast<std::size_t>(thread) < threads_.size() ? threads_[thread]
                                                                           : "a thread";
}

}  // namespace Orvanta::testing
