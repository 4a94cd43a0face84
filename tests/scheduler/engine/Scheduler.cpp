#include "Scheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "ScheduleKey.h"

// The scheduler's runs, one after another, and the steps of its threads: each step waits for its
// turn (`reach`), and what it does to memory, mutexes and conditions once its thread is chosen.

namespace Orvanta::testing {

namespace {

// The run's thread the calling system thread plays; null outside a run.
thread_local RunThread* tSelf = nullptr;

// What a step that works with nothing but its object is given.
Operands const kNoOperands;

// Ends the scheduled thread's run once every other thread-local object of the thread has ended:
// made before any of them, it ends after them all.
struct Finisher {
  ~Finisher() { Scheduler::instance().threadEnded(); }
};

}  // namespace

Scheduler& Scheduler::instance() {
  // Never destroyed: scheduled primitives may outlive the exploration in static objects.
  static Scheduler* const scheduler = new Scheduler();
  return *scheduler;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::makePlayers(std::vector<ThreadPlan> const& threads) {
  players_.clear();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    bool const ownThread =
        threads[i].ownThread || threads[i].startsAfter >= 0 ||
        std::any_of(threads.begin(), threads.end(), [i](ThreadPlan const& other) {
          return other.startsAfter == static_cast<int>(i);
        });
    players_.push_back(
        ownThread ? nullptr : std::make_unique<Player>([this](Player& player) { play(player); }));
  }
}

Scheduler::Figures Scheduler::explore(std::vector<ThreadPlan> const& threads, Limits limits,
                                      Watcher& watcher, std::function<void()> const& prepare,
                                      std::function<void()> const& finish) {
  makePlayers(threads);
  return runScene(threads, limits, watcher, prepare, finish, [&](Figures& figures) {
    do {
      runCounted(figures, threads, prepare, finish);
    } while (tree_.next(limits_.bound));
    players_.clear();
  });
}

Scheduler::Figures Scheduler::replay(std::string const& key, std::vector<ThreadPlan> const& threads,
                                     Limits limits, Watcher& watcher,
                                     std::function<void()> const& prepare,
                                     std::function<void()> const& finish) {
  // Refused before any run, the scene's first included (which may fail on its own): the key as
  // it was given, its prefix and all.
  replayKey_ = limits.keyPrefix + key;
  if (std::string const why = ScheduleKey::read(key, limits.bound, limits.what, replay_);
      !why.empty()) {
    refuse(why);
  }
  // The same system threads as in the exploration, each taking what a new thread takes (its
  // serial, a record) in the first run: the key's choices fall on the same steps.
  makePlayers(threads);
  return runScene(threads, limits, watcher, prepare, finish, [&](Figures& figures) {
    runKey(figures, threads, prepare, finish);
    players_.clear();
  });
}

void Scheduler::runKey(Figures& figures, std::vector<ThreadPlan> const& threads,
                       std::function<void()> const& prepare, std::function<void()> const& finish) {
  replaying_ = true;
  runCounted(figures, threads, prepare, finish);
  replaying_ = false;
  if (choices_.size() < replay_.size()) {
    refuse("has " + std::to_string(replay_.size()) + " choices, the scene's run " +
           std::to_string(choices_.size()));
  }
}

void Scheduler::refuse(std::string const& why) {
  std::fprintf(stderr, "schedule refused: the schedule \"%s\" %s\n", replayKey_.c_str(),
               why.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

Scheduler::Figures Scheduler::runScene(std::vector<ThreadPlan> const& threads, Limits limits,
                                       Watcher& watcher, std::function<void()> const& prepare,
                                       std::function<void()> const& finish,
                                       std::function<void(Figures&)> const& runs) {
  plans_ = &threads;
  limits_ = limits;
  watcher_ = &watcher;
  Figures figures;
  auto const began = std::chrono::steady_clock::now();
  // A first run, not counted, settles the process: the lock's statics begun, the thread-local
  // objects that live on in the system threads that play the scene's threads made, whatever its
  // previous runs left behind. Every run after it starts from the same state, so the same
  // choices give the same run.
  tree_.clear();
  replaying_ = false;
  Figures settling;
  runCounted(settling, threads, prepare, finish);
  tree_.clear();
  runs(figures);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  plans_ = nullptr;
  watcher_ = nullptr;
  return figures;
}

void Scheduler::outcome(std::string what) {
  outcome_ = std::move(what);
}

void Scheduler::runCounted(Figures& figures, std::vector<ThreadPlan> const& threads,
                           std::function<void()> const& prepare,
                           std::function<void()> const& finish) {
  behaviour_.reset(threads.size());
  outcome_.clear();
  choices_.clear();
  runSchedule(threads, prepare, finish);
  ++figures.schedules;
  figures.longest = std::max(figures.longest, steps_);
  figures.behaviours.insert(behaviour_.fingerprint());
  if (!outcome_.empty()) {
    figures.outcomes.insert(outcome_);
  }
}

void Scheduler::runSchedule(std::vector<ThreadPlan> const& threads,
                            std::function<void()> const& prepare,
                            std::function<void()> const& finish) {
  tree_.rewind();
  spent_ = 0;
  steps_ = 0;
  trace_.clear();
  reduction_.beginRun();
  waits_ = 0;
  run_.reset(threads.size());
  prepare();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    if (threads[i].startsAfter < 0) {
      startThread(i);
    }
  }
  while (!run_.allEnded()) {
    choose(nullptr);
    // A thread has ended: a system thread of its own ends too, then those that start after it
    // begin.
    RunThread& ended = *endedLast_;
    if (ended.system.joinable()) {
      ended.system.join();
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
      if (threads[i].startsAfter == ended.index) {
        startThread(i);
      }
    }
  }
  reduction_.endRun(run_.size(), tree_, limits_.bound);
  finish();
}

void Scheduler::startThread(std::size_t index) {
  RunThread& thread = run_.thread(index);
  thread.made = true;
  if (Player* const player = index < players_.size() ? players_[index].get() : nullptr) {
    player->start(thread);
    return;
  }
  thread.system = std::thread([this, &thread] {
    tSelf = &thread;
    thread_local Finisher const finisher;
    runBody(thread);
  });
}

void Scheduler::runBody(RunThread& thread) {
  thread.go.acquire();
  references_ = watcher_->references();
  try {
    (*plans_)[thread.index].body();
  } catch (std::exception const& e) {
    fail("thread " + (*plans_)[thread.index].name + " threw: " + e.what());
  } catch (...) {
    fail("thread " + (*plans_)[thread.index].name + " threw");
  }
}

void Scheduler::play(Player& player) {
  while (RunThread* const thread = player.nextRun()) {
    tSelf = thread;
    runBody(*thread);
    // What the end of a system thread would do after the body.
    if (auto const& ending = (*plans_)[thread->index].ending) {
      ending();
    }
    threadEnded();
    // Between runs, and as the system thread ends, what it does acts at once.
    tSelf = nullptr;
  }
}

void Scheduler::threadEnded() {
  RunThread& me = *tSelf;
  take({Step::kEnd, nullptr, {}});
  endedLast_ = &me;
  controllerGo_.release();
}

void Scheduler::choose(RunThread* me) {
  if (std::string const broken = watcher_->broken(); !broken.empty()) {
    fail("a property does not hold: " + broken);
  }
  reduction_.endTransition();

  bool const meGoesOn = me != nullptr && run_.enabled(*me);
  std::vector<Option> options = run_.options(me, meGoesOn, limits_.spuriousWakeups);
  std::erase_if(options,
                [this](Option const& option) { return spent_ + option.cost > limits_.bound; });
  if (options.empty()) {
    failBlocked();
  }
  std::size_t chosen = 0;
  int decision = -1;
  if (replaying_) {
    if (options.size() > 1) {
      std::size_t const at = choices_.size();
      if (at == replay_.size()) {
        refuse("has " + std::to_string(at) + " choices, and the scene's run more");
      }
      chosen = replay_[at];
      if (chosen >= options.size()) {
        refuse("does not fit the scene: its choice " + std::to_string(at + 1) + " is option " +
               std::to_string(chosen + 1) + " of " + std::to_string(options.size()));
      }
    }
  } else if (options.size() > 1) {
    ScheduleTree::Taken const taken = tree_.choose(options, spent_, limits_.reduction);
    if (taken.option == ScheduleTree::kDiverged) {
      fail("the scene ran differently on the same schedule");
    }
    chosen = taken.option;
    decision = taken.decision;
  }
  Option const option = options[chosen];
  if (options.size() > 1) {
    choices_.push_back(chosen);
  }
  spent_ += option.cost;
  reduction_.beginTransition(option.thread->index, decision);
  Step const& step = option.thread->pending;
  if (option.flushes != nullptr) {
    trace_.add({option.flushes->index, Trace::Entry::kEarly, step, 0, 0});
    flushFirst(*option.flushes, option.through);
  }
  // A thread that was blocked does not preempt: its own deviation lets it go.
  if (meGoesOn && option.thread != me && run_.enabled(*option.thread)) {
    trace_.add({option.thread->index, Trace::Entry::kPreempted, {}, 0, 0});
  }
  if (option.deviates) {
    Primitive::of(step.kind).deviate(option);
    trace_.add({option.thread->index, Trace::Entry::kDeviation, step, 0, 0});
  }
  RunThread* const next = option.thread;
  if (next == me) {
    return;
  }
  next->go.release();
  if (me != nullptr) {
    me->go.acquire();
  } else {
    controllerGo_.acquire();
  }
}

void Scheduler::reach(Step step) {
  RunThread* const me = tSelf;
  if (static_cast<std::size_t>(steps_) > kLongestRun) {
    fail("the run goes on for ever: a livelock");
  }
  if (std::uint64_t const references = watcher_->references(); references != references_) {
    // What reads shared references is not seen: a change of them commutes with nothing.
    trace_.add({me->index, Trace::Entry::kReferences, {}, 0, 0});
    reduction_.touchesAll();
    flush(*me);
  }
  me->pending = step;
  ++steps_;
  choose(me);
  references_ = watcher_->references();
}

void Scheduler::flush(RunThread& thread) {
  flushFirst(thread, thread.buffer.size());
}

void Scheduler::flushFirst(RunThread& thread, std::size_t count) {
  for (; count > 0 && !thread.buffer.empty(); --count) {
    StoreBuffer::Store const store = thread.buffer.popOldest();
    store.word->memory = store.value;
    reduction_.writes(store.word);
    trace_.add({thread.index,
                Trace::Entry::kVisible,
                {Step::kPublish, store.word, CodePlace::none()},
                store.value,
                store.value});
  }
}

Primitive::Taken Scheduler::take(Step const& step, Operands&& operands) {
  if (RunThread* const me = tSelf; me != nullptr) {
    me->operands = std::move(operands);
    return takeWith(step, me->operands);
  }
  return takeWith(step, operands);
}

Primitive::Taken Scheduler::take(Step const& step) {
  // The thread's operands, of an earlier step, stay: the step's primitive reads none.
  return takeWith(step, kNoOperands);
}

Primitive::Taken Scheduler::takeWith(Step const& step, Operands const& operands) {
  Primitive const& primitive = Primitive::of(step.kind);
  RunThread* const me = tSelf;
  if (me == nullptr) {
    return primitive.take(step, operands, nullptr, effects_);
  }
  reach(step);
  switch (primitive.drains()) {
    case Primitive::Drains::kNothing:
      break;
    case Primitive::Drains::kOwnStores:
      flush(*me);
      break;
    case Primitive::Drains::kEveryThreadsStores:
      for (auto const& thread : run_.threads()) {
        flush(*thread);
      }
      break;
  }
  primitive.footprint(*me, reduction_);
  Primitive::Taken const taken = primitive.take(step, operands, me, effects_);
  trace_.add({me->index, Trace::Entry::kTaken, step, taken.before, taken.after, taken.outcome});
  if (taken.told) {
    watcher_->stepped(me->index, *taken.told, taken.before, taken.after);
  }
  return taken;
}

std::uint64_t Scheduler::load(SharedWord const& word, CodePlace where) {
  if (still(word)) {
    return word.memory;
  }
  if (RunThread* const me = tSelf; me != nullptr && watcher_->ownWord(&word)) {
    return me->buffer.latest(word).value_or(word.memory);
  }
  return take({Step::kLoad, &word, where}).after;
}

void Scheduler::store(SharedWord& word, std::uint64_t value, bool ordered, CodePlace where) {
  RunThread* const me = tSelf;
  if (me != nullptr && still(word)) {
    fail("a run stores to a word taken for one no run changes");
  }
  if (me == nullptr || ordered) {
    take({Step::kPublish, &word, where}, {.value = value});
    return;
  }
  // Seen by no other thread until it becomes visible, which is a step of its own.
  me->buffer.push(word, value);
  trace_.add({me->index, Trace::Entry::kBuffered, {Step::kPublish, &word, where}, value, value});
}

std::uint64_t Scheduler::update(SharedWord& word,
                                std::function<std::uint64_t(std::uint64_t)> const& update,
                                CodePlace where) {
  return take({Step::kUpdate, &word, where}, {.update = update}).before;
}

bool Scheduler::compareExchange(SharedWord& word, std::uint64_t& expected, std::uint64_t desired,
                                bool weak, CodePlace where) {
  Primitive::Taken const taken = take({Step::kCompareExchange, &word, where},
                                      {.value = desired, .expected = expected, .weak = weak});
  expected = taken.before;
  return !taken.failed;
}

void Scheduler::processFence(CodePlace where) {
  take({Step::kFence, nullptr, where});
}

void Scheduler::lock(MutexState& mutex, CodePlace where) {
  while (take({Step::kLock, &mutex, where}).failed) {
  }
}

bool Scheduler::tryLock(MutexState& mutex, CodePlace where) {
  return !take({Step::kTryLock, &mutex, where}).failed;
}

void Scheduler::unlock(MutexState& mutex, CodePlace where) {
  take({Step::kUnlock, &mutex, where});
}

void Scheduler::wait(void const* condition, MutexState& mutex, CodePlace where) {
  take({Step::kWait, condition, where}, {.mutex = &mutex});
  // Blocked until notified (or woken by itself) with the mutex free.
  take({Step::kWake, condition, where}, {.mutex = &mutex});
}

void Scheduler::notifyAll(void const* condition, CodePlace where) {
  take({Step::kNotify, condition, where});
}

void Scheduler::notifyOne(void const* condition, CodePlace where) {
  take({Step::kNotifyOne, condition, where});
}

void Scheduler::await(std::function<bool()> condition, std::string what, CodePlace where) {
  take({Step::kAwait, nullptr, where}, {.holds = std::move(condition), .what = std::move(what)});
}

int Scheduler::self() const {
  return tSelf != nullptr ? tSelf->index : -1;
}

bool Scheduler::blocked(int thread) const {
  RunThread const& t = run_.thread(static_cast<std::size_t>(thread));
  return t.made && !t.ended && !run_.enabled(t);
}

bool Scheduler::running(int thread) const {
  RunThread const& t = run_.thread(static_cast<std::size_t>(thread));
  return t.made && !t.ended;
}

bool Scheduler::sleeps(int thread) const {
  RunThread const& t = run_.thread(static_cast<std::size_t>(thread));
  return t.waitsOn != nullptr && !t.notified;
}

void const* Scheduler::waitsOn(int thread) const {
  return run_.thread(static_cast<std::size_t>(thread)).waitsOn;
}

bool Scheduler::buffers(int thread) const {
  return !run_.thread(static_cast<std::size_t>(thread)).buffer.empty();
}

void Scheduler::failBlocked() {
  // A thread blocked on a mutex or a condition waits for the lock's own code; threads that only
  // await conditions of the scene wait for something the scene never brings about.
  bool const onTheLock =
      std::any_of(run_.threads().begin(), run_.threads().end(), [this](auto const& thread) {
        return thread->made && !thread->ended &&
               !Primitive::of(thread->pending.kind).ofTheScene() && !run_.enabled(*thread);
      });
  if (onTheLock) {
    fail("deadlock: every thread that has not ended is blocked");
  }
  fail(
      "a wait of the scene never ends: every thread that has not ended awaits a condition of "
      "the scene that does not hold");
}

void Scheduler::fail(std::string const& what) {
  if (replaying_ && choices_.size() < replay_.size()) {
    refuse("has " + std::to_string(replay_.size()) + " choices, and the scene's run fails after " +
           std::to_string(choices_.size()) + ": " + what);
  }
  std::optional<std::vector<std::string>> names;
  if (plans_ != nullptr) {
    names.emplace();
    for (ThreadPlan const& plan : *plans_) {
      names->push_back(plan.name);
    }
  }
  trace_.print(what, spent_, limits_.what, run_, watcher_, names ? &*names : nullptr);
  std::fprintf(stderr, "to run this schedule alone: ORVANTA_SCHEDULE=%s%s\n",
               limits_.keyPrefix.c_str(),
               ScheduleKey::write(limits_.bound, limits_.what, choices_).c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace Orvanta::testing
