#include "Primitive.h"

#include <array>
#include <cstddef>
#include <utility>

#include "MutexState.h"

// The scheduler's primitives, one class each: all a step of its kind is, from when a thread can
// take it to how a report names it. What they share is `Primitive`'s.

namespace Orvanta::testing {

namespace {

// The word or mutex a step names: the scheduler's calls make its steps of the object itself,
// which the step then changes.
SharedWord& wordOf(Step const& step) {
  return *static_cast<SharedWord*>(const_cast<void*>(step.object));
}

MutexState& mutexOf(Step const& step) {
  return *static_cast<MutexState*>(const_cast<void*>(step.object));
}

// A thread's start: its pending step until the run first lets it go, which takes nothing.
class Start final : public Primitive {
 public:
  constexpr Start() : Primitive({}) {}
  Taken take(Step const& /*step*/, Operands const& /*operands*/, RunThread* /*thread*/,
             Effects& /*effects*/) const override {
    return {};
  }
  std::string describe(Trace::Entry const& /*entry*/, Trace::Naming& /*naming*/) const override {
    return "starts";
  }
};

// A load: the thread's latest store to the word that it holds back, else what the word holds.
class Load final : public Primitive {
 public:
  constexpr Load() : Primitive({.touchesItsWord = true}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.reads(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& effects) const override {
    SharedWord const& word = wordOf(step);
    if (thread == nullptr) {
      return {.before = word.memory, .after = word.memory};
    }
    std::uint64_t const value = thread->buffer.latest(word).value_or(word.memory);
    effects.read(*thread, word, value);
    return {.before = value, .after = value, .told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "loads " + naming.object(entry.step.object) + " -> " +
           naming.value(entry.step.object, entry.after);
  }
};

// A sequentially consistent store: it joins the thread's store buffer, which drains, so that it
// is visible at once after the thread's earlier stores. (A store that is not ordered is no step:
// it waits in the buffer, see `Scheduler::store`.)
class Publish final : public Primitive {
 public:
  constexpr Publish() : Primitive({.drains = Drains::kOwnStores, .touchesItsWord = true}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& operands, RunThread* thread,
             Effects& effects) const override {
    SharedWord& word = wordOf(step);
    if (thread == nullptr) {
      word.memory = operands.value;
      return {};
    }
    std::uint64_t const before = word.memory;
    thread->buffer.push(word, operands.value);
    effects.flush(*thread);
    return {.before = before, .after = operands.value, .told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "stores " + naming.object(entry.step.object) + " = " +
           naming.value(entry.step.object, entry.after) + " (visible)";
  }
};

std::string describeUpdate(Trace::Entry const& entry, Trace::Naming& naming) {
  return "updates " + naming.object(entry.step.object) + " " +
         naming.value(entry.step.object, entry.before) + " -> " +
         naming.value(entry.step.object, entry.after);
}

// A read-modify-write, a locked instruction: it orders the thread's stores.
class Update final : public Primitive {
 public:
  constexpr Update() : Primitive({.drains = Drains::kOwnStores, .touchesItsWord = true}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& operands, RunThread* thread,
             Effects& effects) const override {
    SharedWord& word = wordOf(step);
    std::uint64_t const before = word.memory;
    word.memory = operands.update(before) & word.mask;
    if (thread == nullptr) {
      return {.before = before, .after = word.memory};
    }
    effects.read(*thread, word, before);
    return {.before = before, .after = word.memory, .told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return describeUpdate(entry, naming);
  }
};

// A compare-exchange, a locked instruction, found equal or not: it orders the thread's stores. A
// weak one may fail though the word holds what it expects, as a deviation: where the word holds
// it as the step comes, or once a store made visible early for the step has written it. The
// watcher knows it as the update it is.
class CompareExchange final : public Primitive {
 public:
  constexpr CompareExchange()
      : Primitive({.drains = Drains::kOwnStores, .touchesItsWord = true, .deviates = true}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  void deviations(Option const& option, Run const& /*run*/,
                  std::vector<Option>& options) const override {
    if (option.thread->operands.weak && seenBy(option) == option.thread->operands.expected) {
      options.push_back({option.thread, option.flushes, option.through, option.cost + 1, true});
    }
  }
  void deviate(Option const& option) const override { option.thread->failsSpuriously = true; }
  Taken take(Step const& step, Operands const& operands, RunThread* thread,
             Effects& effects) const override {
    SharedWord& word = wordOf(step);
    bool const failsSpuriously = thread != nullptr && std::exchange(thread->failsSpuriously, false);
    std::uint64_t const before = word.memory;
    bool const equal = before == operands.expected && !failsSpuriously;
    if (equal) {
      word.memory = operands.value & word.mask;
    }
    if (thread == nullptr) {
      return {.before = before, .after = word.memory, .failed = !equal};
    }
    effects.read(*thread, word, before);
    return {.before = before,
            .after = word.memory,
            .failed = !equal,
            .told = Step{Step::kUpdate, step.object, step.where}};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return describeUpdate(entry, naming);
  }
  std::string describeDeviation(Trace::Entry const& /*entry*/,
                                Trace::Naming& /*naming*/) const override {
    return "its compare-exchange is to fail though the word holds what it expects";
  }

 private:
  // What the step of `option` finds in its word, after the stores the option makes visible
  // early: the thread's own stores drain after those, and its own loads read them first.
  static std::uint64_t seenBy(Option const& option) {
    SharedWord const& word = wordOf(option.thread->pending);
    std::uint64_t seen = word.memory;
    for (std::size_t store = 0; option.flushes != nullptr && store < option.through; ++store) {
      if (option.flushes->buffer[store].word == &word) {
        seen = option.flushes->buffer[store].value;
      }
    }
    return option.thread->buffer.latest(word).value_or(seen);
  }
};

// The process-wide fence: every thread's stores become visible. What it orders is not seen as
// words: it commutes with nothing.
class Fence final : public Primitive {
 public:
  constexpr Fence() : Primitive({.drains = Drains::kEveryThreadsStores}) {}
  void footprint(RunThread const& /*thread*/, Reduction& reduction) const override {
    reduction.touchesAll();
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& /*effects*/) const override {
    return {.told = thread != nullptr ? std::optional<Step>(step) : std::nullopt};
  }
  std::string describe(Trace::Entry const& /*entry*/, Trace::Naming& /*naming*/) const override {
    return "fences every thread";
  }
};

// How a taking of a mutex went, for its line.
enum Taking : std::uint8_t { kTook, kFoundHeld };

std::string describeTaking(Trace::Entry const& entry, Trace::Naming& naming) {
  return entry.outcome == kFoundHeld ? "finds " + naming.object(entry.step.object) + " held"
                                     : "takes " + naming.object(entry.step.object);
}

// Takes a mutex; a thread that finds it held waits until it is free, then tries again (the
// scheduled mutex's loop). Each attempt is a locked instruction: it orders the thread's stores,
// found held or not.
class Lock final : public Primitive {
 public:
  constexpr Lock() : Primitive({.drains = Drains::kOwnStores}) {}
  bool enabled(RunThread const& thread) const override {
    return !thread.attempted || mutexOf(thread.pending).owner == MutexState::kFree;
  }
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& effects) const override {
    MutexState& mutex = mutexOf(step);
    if (thread == nullptr) {
      if (mutex.owner != MutexState::kFree) {
        effects.fail("a mutex a scheduled thread holds is taken outside the run");
      }
      mutex.owner = MutexState::kOutside;
      return {};
    }
    if (mutex.owner != MutexState::kFree) {
      thread->attempted = true;
      return {.failed = true, .outcome = kFoundHeld};
    }
    mutex.owner = thread->index;
    thread->attempted = false;
    return {.told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return describeTaking(entry, naming);
  }
};

// Takes a mutex where it is free, and never blocks; found held or not, it orders the thread's
// stores. The watcher knows a taking as the mutex's.
class TryLock final : public Primitive {
 public:
  constexpr TryLock() : Primitive({.drains = Drains::kOwnStores}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& /*effects*/) const override {
    MutexState& mutex = mutexOf(step);
    if (mutex.owner != MutexState::kFree) {
      return {.failed = true, .outcome = kFoundHeld};
    }
    if (thread == nullptr) {
      mutex.owner = MutexState::kOutside;
      return {};
    }
    mutex.owner = thread->index;
    return {.told = Step{Step::kLock, step.object, step.where}};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return describeTaking(entry, naming);
  }
};

// Releases a mutex, ordering the thread's stores. The reduction takes a release for a read of
// the mutex: the next taking of it then races with this one's taking as well as with the
// release, which a thread woken from a wait, that never found the mutex held, could never go
// before (see `Reduction`).
class Unlock final : public Primitive {
 public:
  constexpr Unlock() : Primitive({.drains = Drains::kOwnStores}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.reads(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& effects) const override {
    MutexState& mutex = mutexOf(step);
    if (thread != nullptr && mutex.owner != thread->index) {
      effects.fail("a thread releases a mutex it does not hold");
    }
    mutex.owner = MutexState::kFree;
    return {.told = thread != nullptr ? std::optional<Step>(step) : std::nullopt};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "releases " + naming.object(entry.step.object);
  }
};

// A wait's first step: releases its mutex (`Operands::mutex`), as `Unlock` does, and sleeps on
// the condition until a notification reaches it (`Wake`).
class Wait final : public Primitive {
 public:
  constexpr Wait() : Primitive({.drains = Drains::kOwnStores}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
    reduction.reads(thread.operands.mutex);
  }
  Taken take(Step const& step, Operands const& operands, RunThread* thread,
             Effects& effects) const override {
    if (thread == nullptr) {
      effects.fail("a thread the scheduler does not run waits on a condition");
    }
    operands.mutex->owner = MutexState::kFree;
    thread->waitsOn = step.object;
    thread->notified = false;
    thread->waitingSince = effects.beginWait();
    return {.told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "waits on " + naming.object(entry.step.object);
  }
};

// How a wake went, taken; pending, the thread still waits.
enum Waking : std::uint8_t { kWaits, kWoken, kWokeAlone };

// A wait's second step: once notified (or, as a deviation where the exploration allows it,
// without a notification) and the mutex is free, the thread takes it again. The watcher knows
// it as the mutex's taking.
class Wake final : public Primitive {
 public:
  constexpr Wake() : Primitive({.unblocks = true}) {}
  bool enabled(RunThread const& thread) const override {
    return thread.notified && thread.operands.mutex->owner == MutexState::kFree;
  }
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
    reduction.writes(thread.operands.mutex);
  }
  void unblockings(RunThread& thread, int cost, bool spuriousWakeups,
                   std::vector<Option>& options) const override {
    if (spuriousWakeups && !thread.notified && thread.operands.mutex->owner == MutexState::kFree) {
      options.push_back({&thread, nullptr, 0, cost + 1, true});
    }
  }
  void deviate(Option const& option) const override {
    option.thread->notified = true;
    option.thread->wakesAlone = true;
  }
  // Taken only by a thread the scheduler runs, after its `Wait`.
  Taken take(Step const& step, Operands const& operands, RunThread* thread,
             Effects& /*effects*/) const override {
    bool const alone = std::exchange(thread->wakesAlone, false);
    thread->notified = false;
    thread->waitsOn = nullptr;
    operands.mutex->owner = thread->index;
    return {.outcome = alone ? kWokeAlone : kWoken,
            .told = Step{Step::kLock, operands.mutex, step.where}};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    switch (entry.outcome) {
      case kWoken:
        return "is woken and takes its mutex again";
      case kWokeAlone:
        return "wakes by itself and takes its mutex again";
      default:
        return "waits on " + naming.object(entry.step.object);
    }
  }
  std::string describeDeviation(Trace::Entry const& /*entry*/,
                                Trace::Naming& /*naming*/) const override {
    return "wakes without a notification";
  }
  std::string standing(RunThread const& thread, bool enabled,
                       Trace::Naming& naming) const override {
    return Primitive::standing(thread, enabled, naming) +
           (thread.notified ? " (notified)" : " (not notified)");
  }
};

// Wakes every thread waiting on the condition.
class NotifyAll final : public Primitive {
 public:
  constexpr NotifyAll() : Primitive({}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& effects) const override {
    if (thread == nullptr) {
      return {};
    }
    for (auto const& waiter : effects.run().threads()) {
      if (waiter->waitsOn == step.object) {
        waiter->notified = true;
      }
    }
    return {.told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "notifies " + naming.object(entry.step.object);
  }
};

// Wakes one thread waiting on the condition and not yet notified: the one waiting longest, or,
// as a deviation, any other. Its line names the one it woke (`before`, its index and 1).
class NotifyOne final : public Primitive {
 public:
  constexpr NotifyOne() : Primitive({.deviates = true}) {}
  void footprint(RunThread const& thread, Reduction& reduction) const override {
    reduction.writes(thread.pending.object);
  }
  void deviations(Option const& option, Run const& run,
                  std::vector<Option>& options) const override {
    std::vector<RunThread*> const waiters = run.waitersOf(option.thread->pending.object);
    for (std::size_t waiter = 1; waiter < waiters.size(); ++waiter) {
      options.push_back(
          {option.thread, option.flushes, option.through, option.cost + 1, true, waiters[waiter]});
    }
  }
  void deviate(Option const& option) const override { option.thread->wakes = option.other; }
  Taken take(Step const& step, Operands const& /*operands*/, RunThread* thread,
             Effects& effects) const override {
    if (thread == nullptr) {
      return {};
    }
    RunThread* woken = std::exchange(thread->wakes, nullptr);
    if (woken == nullptr) {
      std::vector<RunThread*> const waiters = effects.run().waitersOf(step.object);
      woken = waiters.empty() ? nullptr : waiters.front();
    }
    if (woken == nullptr) {
      return {.told = step};
    }
    woken->notified = true;
    return {.before = static_cast<std::uint64_t>(woken->index) + 1, .told = step};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    std::string const notifies = "notifies one on " + naming.object(entry.step.object);
    return entry.before > 0 ? notifies + ": wakes " + naming.thread(entry.before - 1) : notifies;
  }
  std::string describeDeviation(Trace::Entry const& /*entry*/,
                                Trace::Naming& /*naming*/) const override {
    return "its notification is to wake another than the longest waiting";
  }
};

// A scene's own step: waits until a condition of the scene holds (`Operands::holds`, asked at
// each choice). What it waits for is not seen as words: it commutes with nothing. Its line
// names the condition by its number (`before`).
class Await final : public Primitive {
 public:
  constexpr Await() : Primitive({}) {}
  bool enabled(RunThread const& thread) const override { return thread.operands.holds(); }
  void footprint(RunThread const& /*thread*/, Reduction& reduction) const override {
    reduction.touchesAll();
  }
  Taken take(Step const& /*step*/, Operands const& operands, RunThread* thread,
             Effects& effects) const override {
    if (thread == nullptr) {
      effects.fail("a thread the scheduler does not run awaits " + operands.what);
    }
    return {.before = effects.awaited(operands.what)};
  }
  std::string describe(Trace::Entry const& entry, Trace::Naming& naming) const override {
    return "goes on: " + naming.awaited(entry.before) + " holds";
  }
  std::string standing(RunThread const& thread, bool enabled,
                       Trace::Naming& /*naming*/) const override {
    return (enabled ? "about to go on, as it holds: " : "blocked, awaits: ") + thread.operands.what;
  }
  bool ofTheScene() const override { return true; }
};

// The thread's end, after its last thread-local object: its stores become visible.
class End final : public Primitive {
 public:
  constexpr End() : Primitive({.drains = Drains::kOwnStores}) {}
  // Taken only by a thread the scheduler runs.
  Taken take(Step const& /*step*/, Operands const& /*operands*/, RunThread* thread,
             Effects& /*effects*/) const override {
    thread->ended = true;
    return {};
  }
  std::string describe(Trace::Entry const& /*entry*/, Trace::Naming& /*naming*/) const override {
    return "ends";
  }
};

// Made before any code runs (constant initialization), as is the table of them by kind.
constinit Start const kStartPrimitive;
constinit Load const kLoadPrimitive;
constinit Publish const kPublishPrimitive;
constinit Update const kUpdatePrimitive;
constinit CompareExchange const kCompareExchangePrimitive;
constinit Fence const kFencePrimitive;
constinit Lock const kLockPrimitive;
constinit TryLock const kTryLockPrimitive;
constinit Unlock const kUnlockPrimitive;
constinit Wait const kWaitPrimitive;
constinit Wake const kWakePrimitive;
constinit NotifyAll const kNotifyAllPrimitive;
constinit NotifyOne const kNotifyOnePrimitive;
constinit Await const kAwaitPrimitive;
constinit End const kEndPrimitive;

// The primitive of steps of `kind`: each kind has its case here, which the compiler checks.
constexpr Primitive const* primitiveOf(Step::Kind kind) {
  switch (kind) {
    case Step::kStart:
      return &kStartPrimitive;
    case Step::kLoad:
      return &kLoadPrimitive;
    case Step::kPublish:
      return &kPublishPrimitive;
    case Step::kUpdate:
      return &kUpdatePrimitive;
    case Step::kCompareExchange:
      return &kCompareExchangePrimitive;
    case Step::kFence:
      return &kFencePrimitive;
    case Step::kLock:
      return &kLockPrimitive;
    case Step::kTryLock:
      return &kTryLockPrimitive;
    case Step::kUnlock:
      return &kUnlockPrimitive;
    case Step::kWait:
      return &kWaitPrimitive;
    case Step::kWake:
      return &kWakePrimitive;
    case Step::kNotify:
      return &kNotifyAllPrimitive;
    case Step::kNotifyOne:
      return &kNotifyOnePrimitive;
    case Step::kAwait:
      return &kAwaitPrimitive;
    case Step::kEnd:
      return &kEndPrimitive;
  }
  return nullptr;
}

template <std::size_t... kinds>
constexpr std::array<Primitive const*, Step::kKinds> primitivesOf(
    std::index_sequence<kinds...> /*kinds*/) {
  return {primitiveOf(static_cast<Step::Kind>(kinds))...};
}

}  // namespace

constinit std::array<Primitive const*, Step::kKinds> const Primitive::kOfKind =
    primitivesOf(std::make_index_sequence<Step::kKinds>());

std::string Primitive::standing(RunThread const& thread, bool enabled,
                                Trace::Naming& naming) const {
  Trace::Entry const pending{thread.index, Trace::Entry::kTaken, thread.pending, 0, 0};
  return (enabled ? "about to: " : "blocked, about to: ") + describe(pending, naming);
}

}  // namespace Orvanta::testing
