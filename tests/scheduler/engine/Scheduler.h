#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <semaphore>
#include <set>
#include <string>
#include <vector>

#include "CodePlace.h"
#include "MutexState.h"
#include "Player.h"
#include "Primitive.h"
#include "Reduction.h"
#include "Run.h"
#include "RunBehaviour.h"
#include "RunThread.h"
#include "ScheduleTree.h"
#include "SharedWord.h"
#include "Step.h"
#include "Trace.h"
#include "Watcher.h"

namespace Orvanta::testing {

// Runs the threads of a scene one step at a time and explores their schedules: every schedule
// within a bound on deviations from running each thread until it blocks, systematically and
// deterministically.
//
// The threads are real threads of the process (their thread-local objects, and the order in
// which those end, are the system's own), but only one runs at a time: at each step another
// thread can observe or affect (each load, each store made visible, each read-modify-write of a
// shared word, each acquire and release of a mutex, each wait and notification of a condition,
// each process-wide fence), the running thread stops and the scheduler chooses which thread
// goes next. A run follows a schedule of such choices; the exploration runs the scene again and
// again, each time changing the last choice that has an option left to try, depth first, until
// none has (`ScheduleTree`): every schedule within the bound has then run, but for those the
// reduction leaves out as reorderings of schedules run (`Reduction`).
//
// Memory is x86's (TSO): a thread's plain and release stores wait in its own store buffer, where
// its own loads find them, and become visible to the other threads in the order the thread made
// them, at the latest when the thread orders them (`StoreBuffer`). Earlier, a store becoming
// visible is a deviation; it can change what a thread sees only where a step reads or writes its
// word, so only there is it an option (`Run::options`, which also says what each deviation
// costs).
//
// What it does not see: it runs the order x86 gives every instruction, not the order a memory
// order asks for. A load's order is ignored (every load is ordered as x86 orders it), every
// read-modify-write orders as a locked instruction does, whatever its memory order, and the
// compiler is not modelled: it neither reorders nor merges the scene's accesses, so a compiler
// barrier left out goes unseen. Code right on x86 and wrong under the C++ model or on a weaker
// processor passes: a relaxed read-modify-write where a sequentially consistent one is needed
// (a reader counting its leaving, then reading whether a writer waits) and a compiler barrier
// removed both pass here, though on AArch64 or under the C++ model the first lets a writer sleep
// for ever.
//
// The shared references to a scene's objects (`std::shared_ptr`) count with read-modify-writes
// the scheduler cannot make steps of; the watcher reads their use counts (`references`). Where a
// thread's step finds the counts changed since the thread last went on, the thread made such a
// read-modify-write meanwhile, which ordered its stores: they become visible before the step.
//
// A run fails, printing its schedule (`Trace`) and the key that runs it again (`ScheduleKey`,
// `replay`), when every thread that has not ended is blocked (a deadlock of a thread waiting for
// a mutex or a condition; or, where every such thread awaits a condition of the scene, a wait of
// the scene that never ends), when the `Watcher` names a property that does not hold, when a
// scene's check fails, when a run goes on for ever (more than `kLongestRun` steps), when a run
// replayed does not take the choices its schedule took (the scene is not deterministic), or when
// a thread throws. The process then ends: run it in a child process.
//
// The scheduler knows the scene's words, mutexes and conditions only as `SharedWord`s,
// `MutexState`s and addresses; the primitives that stand for the standard ones in the code under
// test hold them and call the steps below. Each of these takes a step of its kind the same way
// (`take`); all a kind of step is, from when a thread can take it to how a report names it, is
// its `Primitive`'s.
class Scheduler {
 public:
  // A scene's thread: its name, its body, the thread whose end it starts after (-1: at once),
  // and whether it needs a system thread of its own in each run.
  //
  // One system thread plays a thread in every run of an exploration: it runs the body again for
  // each run, then `ending`, and that is the thread's end (its step `kEnd`). `ending` does what
  // the end of a system thread would do after the body, as the thread's own steps: the ends of
  // the thread-local objects that each run is to begin anew, so that the thread starts every
  // run as a new thread would. Its other thread-local objects live on from run to run.
  //
  // A thread whose real end a scene checks (what its thread-local objects do as they end, in
  // the system's order) asks for a system thread of its own (`ownThread`), made for the run and
  // ended with it: its thread-local objects end before its step `kEnd`. So do a thread that
  // starts after another and the one it starts after: the one after is made once the other has
  // ended and been joined, so that it may get the ended thread's id, as the system hands ids out
  // again.
  struct ThreadPlan {
    std::string name;
    std::function<void()> body;
    int startsAfter = -1;
    bool ownThread = false;
    std::function<void()> ending;
  };

  struct Limits {
    int bound = 2;                 // deviations per schedule
    bool spuriousWakeups = false;  // a wait may end without a notification, as a deviation
    // Whether schedules that only reorder steps that commute are left out (`Reduction`); without
    // it, every schedule within the bound runs.
    bool reduction = true;
    // What a printed schedule says the exploration runs (such as which way readers count), and
    // the text its replay key begins with, which tells the scene which way to replay.
    std::string what{};
    std::string keyPrefix{};
  };

  struct Figures {
    long long schedules = 0;
    int longest = 0;  // the most steps of one schedule
    double seconds = 0;
    // What the runs did: a fingerprint of each thread's sequence of values read (by its loads
    // and read-modify-writes; an address by what it names, a serial by the order the run met
    // it), which schedules that reorder commuting steps share; and the outcomes the scene named
    // (`outcome`).
    std::set<std::uint64_t> behaviours;
    std::set<std::string> outcomes;
  };

  static Scheduler& instance();

  // Takes `word` for one that no run changes: reading it is no step (a run that stores to it
  // fails).
  void holdStill(SharedWord const& word) { still_.push_back(&word); }

  // Runs every schedule of `threads` within `limits`. `prepare` runs on the calling thread
  // before each run and `finish` after each (where the scene's checks fail the run by calling
  // `fail`). Returns the figures; a failure ends the process.
  Figures explore(std::vector<ThreadPlan> const& threads, Limits limits, Watcher& watcher,
                  std::function<void()> const& prepare, std::function<void()> const& finish);
  // Runs the one schedule that `key` names (what a failure prints after `keyPrefix`) as the
  // exploration ran it: the same first run, and the scene's threads played by the same system
  // threads, on the calling thread's process; a failure ends it as in an exploration. A key that
  // does not fit the scene (another scene's, another bound's, cut short or made longer) is
  // refused: the process ends, printing why, the key quoted whole, `keyPrefix` and all. What the
  // key says of itself (its form, bound and scene) is checked before any run, so that a scene
  // whose first run fails refuses it all the same.
  Figures replay(std::string const& key, std::vector<ThreadPlan> const& threads, Limits limits,
                 Watcher& watcher, std::function<void()> const& prepare,
                 std::function<void()> const& finish);

  // Names the outcome of the run (called from `finish`), which the figures collect.
  void outcome(std::string what);

  // ---- What the scheduled primitives call. On a thread the scheduler does not run (before and
  // after a run), each acts on memory at once.

  std::uint64_t load(SharedWord const& word, CodePlace where);
  // A store: visible at once when `ordered` (a sequentially consistent store), otherwise held in
  // the thread's store buffer.
  void store(SharedWord& word, std::uint64_t value, bool ordered, CodePlace where);
  // A read-modify-write: `update` gets the value and answers the new one. Answers the value
  // before.
  std::uint64_t update(SharedWord& word, std::function<std::uint64_t(std::uint64_t)> const& update,
                       CodePlace where);
  // A compare-exchange: stores `desired` where the word holds `expected`, else answers the value
  // in `expected`. A `weak` one may fail though the word holds what it expects, as a deviation.
  // Found equal or not, it orders the thread's stores, as a locked instruction does.
  bool compareExchange(SharedWord& word, std::uint64_t& expected, std::uint64_t desired, bool weak,
                       CodePlace where);
  void processFence(CodePlace where);
  void lock(MutexState& mutex, CodePlace where);
  // Takes `mutex` where it is free; never blocks. Found held or not, it orders the thread's
  // stores.
  bool tryLock(MutexState& mutex, CodePlace where);
  void unlock(MutexState& mutex, CodePlace where);
  // A condition is known by its address alone: who waits on it is the threads' state.
  void wait(void const* condition, MutexState& mutex, CodePlace where);
  void notifyAll(void const* condition, CodePlace where);
  // Wakes one thread that waits on `condition` and has not been notified: each of them is an
  // option, the one waiting longest costing no deviation.
  void notifyOne(void const* condition, CodePlace where);

  // ---- What scenes and their watcher ask.

  // Waits, as a step of the calling thread's own, until `condition` holds (it is asked at each
  // choice, and must not change memory). `what` names it in a printed schedule.
  void await(std::function<bool()> condition, std::string what, CodePlace where = {});
  // The calling thread's index in the scene, or -1 on a thread the scheduler does not run.
  int self() const;
  // Whether `thread` is blocked: on a mutex another thread holds, or waiting on a condition
  // (notified or not, it must take the mutex again), or on a scene's condition that does not
  // hold.
  bool blocked(int thread) const;
  // Whether `thread` has started and not ended.
  bool running(int thread) const;
  // Whether `thread` waits on a condition and no notification has reached it.
  bool sleeps(int thread) const;
  // The condition `thread` waits on, or null.
  void const* waitsOn(int thread) const;
  // Whether `thread`'s store buffer holds a store.
  bool buffers(int thread) const;

  // Ends the run as failed: prints `what` and the schedule so far, and ends the process.
  [[noreturn]] void fail(std::string const& what);

  // Called as a scheduled thread ends: by its last thread-local object, or by the system thread
  // that plays it in every run once the body has returned.
  void threadEnded();

 private:
  // The most steps a run may take before it counts as one that never ends.
  static constexpr std::size_t kLongestRun = 100'000;

  Scheduler();
  ~Scheduler();

  // What a primitive's step reaches of the scheduler.
  class StepEffects final : public Primitive::Effects {
   public:
    explicit StepEffects(Scheduler& scheduler) : scheduler_(scheduler) {}
    Run& run() override { return scheduler_.run_; }
    void read(RunThread const& thread, SharedWord const& word, std::uint64_t value) override {
      scheduler_.behaviour_.read(thread.index, word, value, *scheduler_.watcher_);
    }
    void flush(RunThread& thread) override { scheduler_.flush(thread); }
    std::uint64_t beginWait() override { return ++scheduler_.waits_; }
    std::size_t awaited(std::string what) override {
      return scheduler_.trace_.awaited(std::move(what));
    }
    [[noreturn]] void fail(std::string const& what) override { scheduler_.fail(what); }

   private:
    Scheduler& scheduler_;
  };

  // Takes a step of the calling thread, with what it works with: waits until the scheduler lets
  // it, makes visible the stores the step's primitive orders, tells the reduction what it
  // touches, does it, and reports it. On a thread the scheduler does not run, does it at once.
  Primitive::Taken take(Step const& step, Operands&& operands);
  // The same for a step that works with nothing but its object, whose primitive reads no
  // operands.
  Primitive::Taken take(Step const& step);
  // Takes the step with `operands`, the calling thread's own where the scheduler runs it.
  Primitive::Taken takeWith(Step const& step, Operands const& operands);
  // Whether `word` is one that no run changes (`holdStill`).
  bool still(SharedWord const& word) const {
    return std::find(still_.begin(), still_.end(), &word) != still_.end();
  }
  // The calling thread's step: it stops there until the scheduler lets it take it.
  void reach(Step step);
  // Chooses what happens next and lets that thread go; the calling participant (a scheduled
  // thread, or the controller when `me` is null) stops until it is let go again, unless it goes
  // on itself.
  void choose(RunThread* me);
  // Makes the stores `thread` holds back visible: all of them, or its `count` oldest.
  void flush(RunThread& thread);
  void flushFirst(RunThread& thread, std::size_t count);
  // By thread, the system thread that plays it in every run, as `ThreadPlan` says.
  void makePlayers(std::vector<ThreadPlan> const& threads);
  void startThread(std::size_t index);
  // What a scheduled thread does: waits for its first step, then runs its body.
  void runBody(RunThread& thread);
  // Plays a thread in each run, until the exploration ends.
  void play(Player& player);
  // Runs the scene once, uncounted, so that every run after it starts from the same state, then
  // `runs`, which adds what the runs it makes did to the figures; answers the figures, timed.
  Figures runScene(std::vector<ThreadPlan> const& threads, Limits limits, Watcher& watcher,
                   std::function<void()> const& prepare, std::function<void()> const& finish,
                   std::function<void(Figures&)> const& runs);
  // Runs the one schedule the replayed key names (see `replay`), adding what it did to `figures`.
  void runKey(Figures& figures, std::vector<ThreadPlan> const& threads,
              std::function<void()> const& prepare, std::function<void()> const& finish);
  // Runs the scene once, along the tree's path as far as it goes and on from there, and adds
  // what it did to `figures`.
  void runCounted(Figures& figures, std::vector<ThreadPlan> const& threads,
                  std::function<void()> const& prepare, std::function<void()> const& finish);
  void runSchedule(std::vector<ThreadPlan> const& threads, std::function<void()> const& prepare,
                   std::function<void()> const& finish);
  // Ends a replay whose key does not fit the scene, printing the key and `why`.
  [[noreturn]] void refuse(std::string const& why);
  // Fails the run where no thread can go on: the lock's deadlock, or a wait of the scene's own
  // that never ends.
  [[noreturn]] void failBlocked();

  std::vector<void const*> still_;
  StepEffects effects_{*this};
  std::vector<ThreadPlan> const* plans_ = nullptr;
  Run run_;
  // By thread, the system thread that plays it in every run of the exploration; null for a
  // thread that has one of its own in each run. Empty outside an exploration, where every
  // thread has its own, which runs the same way.
  std::vector<std::unique_ptr<Player>> players_;
  Watcher* watcher_ = nullptr;
  Limits limits_;
  ScheduleTree tree_;
  Reduction reduction_;
  // The deviations the run has spent so far, and its steps.
  int spent_ = 0;
  int steps_ = 0;
  Trace trace_;
  // Released when a scheduled thread has ended (`endedLast_`), for the controller, which joins
  // it and starts the threads that start after it.
  std::binary_semaphore controllerGo_{0};
  RunThread* endedLast_ = nullptr;
  // The references' fingerprint when the running thread last went on.
  std::uint64_t references_ = 0;
  // The run's choices that had options, each the index of the option taken among those within
  // the bound (the schedule's key), and those a replay takes.
  std::vector<std::size_t> choices_;
  std::vector<std::size_t> replay_;
  bool replaying_ = false;
  std::string replayKey_;  // the key a replay was given, `keyPrefix` and all
  // Counts the waits begun in the run, which orders the waiters of a condition.
  std::uint64_t waits_ = 0;
  // What the run did: each thread's values read, and the outcome the scene named.
  RunBehaviour behaviour_;
  std::string outcome_;
};

}  // namespace Orvanta::testing
