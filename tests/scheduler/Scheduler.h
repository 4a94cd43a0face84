#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CodePlace.h"

namespace Orvanta::testing {

class ScheduledMutex;
class ScheduledCondition;

// A word that scheduled threads share: the value every thread reads once the stores before it
// have become visible, kept to the width of the word (`mask`).
struct SharedWord {
  std::uint64_t memory;
  std::uint64_t mask;
};

// What a scheduled thread does next: the step the scheduler decides about.
struct Step {
  enum Kind : unsigned char {
    kStart,      // the thread's first step
    kLoad,       // reads a word
    kPublish,    // a store that is visible at once (and orders the thread's earlier stores)
    kUpdate,     // a read-modify-write of a word
    kFence,      // the process-wide fence: every thread's stores become visible
    kLock,       // takes a mutex, blocking while another thread holds it (or tries it once)
    kUnlock,     // releases a mutex
    kWait,       // waits on a condition, releasing its mutex; woken, takes the mutex again
    kNotify,     // wakes every thread waiting on a condition
    kNotifyOne,  // wakes one of the threads waiting on a condition
    kAwait,      // a scene's own step: waits until a condition of the scene holds
    kEnd,        // the thread ends, after its last thread-local object: its stores become visible
  };

  Kind kind;
  void const* object;  // the word, mutex or condition
  CodePlace where;
};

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
// none has: every schedule within the bound has then run, but for those the reduction below
// leaves out as reorderings of schedules run.
//
// Memory is x86's (TSO): a thread's plain and release stores wait in its own store buffer, where
// its own loads find them, and become visible to the other threads in the order the thread made
// them. They become visible at the latest when the thread orders them: a sequentially consistent
// store, a read-modify-write, a mutex's acquire or release, a wait, the end of the thread (a
// step of its own), or the process-wide fence, which orders every thread's. Earlier, a store
// becoming visible is a deviation; it can change what a thread sees only where a step reads or
// writes its word (a load, a store, a read-modify-write, or the stores a step makes visible), so
// there one option for each store another thread holds to that word makes it, and the stores
// its thread made before it, visible first.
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
// The shared references to a scene's projects (`std::shared_ptr`) count with read-modify-writes
// the scheduler cannot make steps of; the watcher reads their use counts (`references`). Where a
// thread's step finds the counts changed since the thread last went on, the thread made such a
// read-modify-write meanwhile, which ordered its stores: they become visible before the step.
//
// Schedules that differ only in the order of steps that commute (they touch no common object,
// or only read it) are run once, by dynamic partial-order reduction: a choice tries another
// thread's step where a run has shown that step racing with the one taken there (two steps that
// do not commute, which no other step orders), which its vector clocks find; where that thread
// could not go there (it waited for what the earlier step brought, such as a mutex's release),
// every thread that could; and, as the bound may allow a reordering only from an earlier choice,
// also where the earlier step's thread began the steps it ran in a row, or the latest choice
// before where the thread can go within the bound (after Coons, Musuvathi and McKinley,
// "Bounded partial-order reduction", OOPSLA 2013). A store made visible early, a wake without
// notification, a notification of one waiter that wakes another than the longest waiting and a
// weak compare-exchange that fails spuriously are always tried. There are no sleep sets: an
// option explored earlier at a choice could be left out later only where it costs two deviations
// more than where it was explored (the reordering that went first may cost up to two more than
// the schedule it stands for, beyond the bound), and no option costs more than two.
// `Limits::reduction` turns the reduction off: every schedule within the bound runs, which the
// tests compare with the reduced exploration on small scenes.
//
// The bound counts deviations, each costing one: a preemption (another thread goes next while
// the running thread could go on), a store made visible early, a notification of one waiter
// that wakes another than the one waiting longest, a weak compare-exchange that fails though the
// word holds what it expects, and (if asked for) a thread waking from a wait without a
// notification. Switching threads where the running one blocks
// or ends costs nothing; there the run goes on with the first thread that can, and the others
// are tried where a race asks for them.
//
// A run fails, printing its schedule and the key that runs it again (`replay`), when every
// thread that has not ended is blocked (a deadlock of a thread waiting for a mutex or a
// condition; or, where every such thread awaits a condition of the scene, a wait of the scene
// that never ends), when the `Watcher` names a property that does not hold, when a scene's check
// fails, when a run goes on for ever (more than `kLongestRun` steps), when a run replayed does
// not take the choices its schedule took (the scene is not deterministic), or when a thread
// throws. The process then ends: run it in a child process (see `Scene::explore`).
class Scheduler {
 public:
  // What the runner of a scene checks and names.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    // `thread` has taken `step`; for a word, its value before and after.
    virtual void stepped(int thread, Step const& step, std::uint64_t before,
                         std::uint64_t after) = 0;
    // Before each choice: the name of a property that does not hold, or empty.
    virtual std::string broken() = 0;
    // A name for a word, mutex or condition in a printed schedule; empty when it has none.
    virtual std::string nameOf(void const* object) = 0;
    // A name for `value`, held by the word `object`; empty when it has none.
    virtual std::string nameOfValue(void const* object, std::uint64_t value) = 0;
    // Whether `word` is one that only the calling thread writes: its loads of it read what it
    // stored last, whatever other threads do, and are no steps.
    virtual bool ownWord(void const* word) = 0;
    // Whether `word` holds threads' serials (`detail::ThreadSerial`), which each run gives its
    // new threads anew: a thread's behaviour names them by the order its run meets them.
    virtual bool holdsSerials(void const* word) = 0;
    // A fingerprint of the counts of the shared references to the scene's objects, which only
    // read-modify-writes the scheduler does not see change (those of `std::shared_ptr`).
    virtual std::uint64_t references() = 0;
  };

  struct Thread;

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
  struct ThreadSpec {
    std::string name;
    std::function<void()> body;
    int startsAfter = -1;
    bool ownThread = false;
    std::function<void()> ending;
  };

  struct Limits {
    int bound = 2;                 // deviations per schedule
    bool spuriousWakeups = false;  // a wait may end without a notification, as a deviation
    // Whether schedules that only reorder steps that commute are left out (see above); without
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
  template <typename Atomic>
  void holdStill(Atomic const& word) {
    still_.push_back(&word.word_);
  }

  // Runs every schedule of `threads` within `limits`. `prepare` runs on the calling thread
  // before each run and `finish` after each (where the scene's checks fail the run by calling
  // `fail`). Returns the figures; a failure ends the process.
  Figures explore(std::vector<ThreadSpec> const& threads, Limits limits, Watcher& watcher,
                  std::function<void()> const& prepare, std::function<void()> const& finish);
  // Runs the one schedule that `key` names (what a failure prints after `keyPrefix`) as the
  // exploration ran it: the same first run, and the scene's threads played by the same system
  // threads, on the calling thread's process; a failure ends it as in an exploration. A key that
  // does not fit the scene (another scene's, another bound's, cut short or made longer) is
  // refused: the process ends, printing why, the key quoted whole.
  Figures replay(std::string const& key, std::vector<ThreadSpec> const& threads, Limits limits,
                 Watcher& watcher, std::function<void()> const& prepare,
                 std::function<void()> const& finish);

  // Names the outcome of the run (called from `finish`), which the figures collect.
  void outcome(std::string what);

  // Whether `key` (without its `keyPrefix`) names a schedule of the scene that `what` describes
  // (`Limits::what`): a key carries a mark of it.
  static bool keyOf(std::string const& key, std::string const& what);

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
  void lock(ScheduledMutex& mutex, CodePlace where);
  // Takes `mutex` where it is free; never blocks. Found held or not, it orders the thread's
  // stores.
  bool tryLock(ScheduledMutex& mutex, CodePlace where);
  void unlock(ScheduledMutex& mutex, CodePlace where);
  void wait(ScheduledCondition& condition, ScheduledMutex& mutex, CodePlace where);
  void notifyAll(ScheduledCondition& condition, CodePlace where);
  // Wakes one thread that waits on `condition` and has not been notified: each of them is an
  // option, the one waiting longest costing no deviation.
  void notifyOne(ScheduledCondition& condition, CodePlace where);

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
  ScheduledCondition const* waitsOn(int thread) const;
  // Whether `thread`'s store buffer holds a store.
  bool buffers(int thread) const;

  // Ends the run as failed: prints `what` and the schedule so far, and ends the process.
  [[noreturn]] void fail(std::string const& what);

  // Called as a scheduled thread ends: by its last thread-local object, or by the system thread
  // that plays it in every run once the body has returned.
  void threadEnded();

 private:
  struct Option;
  struct Decision;
  struct Transition;
  struct Entry;
  struct Player;

  // The most steps a run may take before it counts as one that never ends.
  static constexpr std::size_t kLongestRun = 100'000;
  // The objects a transition (a step and what the thread does until its next) reads and
  // writes; or every object.
  struct Footprint {
    std::vector<void const*> reads;
    std::vector<void const*> writes;
    bool all = false;
  };

  Scheduler();
  ~Scheduler();

  // The calling thread's step: it stops there until the scheduler lets it take it.
  void reach(Step step);
  // Chooses what happens next and lets that thread go; the calling participant (a scheduled
  // thread, or the controller when `me` is null) stops until it is let go again, unless it goes
  // on itself.
  void choose(Thread* me);
  bool enabled(Thread const& thread) const;
  // The threads that wait on `condition` and have not been notified, the longest waiting first.
  std::vector<Thread*> waitersOf(void const* condition) const;
  // The options of a choice: each thread that can go on, and before a step that reads or writes
  // a word, each store another thread holds back to that word made visible first.
  std::vector<Option> optionsNow(Thread* me, bool meGoesOn) const;
  // Makes the stores `thread` holds back visible: all of them, or its `count` oldest.
  void flush(Thread& thread);
  void flushFirst(Thread& thread, std::size_t count);
  std::string describe(Entry const& entry) const;
  // By thread, the system thread that plays it in every run, as `ThreadSpec` says.
  void makePlayers(std::vector<ThreadSpec> const& threads);
  void startThread(std::size_t index);
  // What a scheduled thread does: waits for its first step, then runs its body.
  void runBody(Thread& thread);
  // Plays a thread in each run, until the exploration ends.
  void play(Player& player);
  // Runs the scene once, uncounted, so that every run after it starts from the same state, then
  // `runs`, which adds what the runs it makes did to the figures; answers the figures, timed.
  Figures runScene(std::vector<ThreadSpec> const& threads, Limits limits, Watcher& watcher,
                   std::function<void()> const& prepare, std::function<void()> const& finish,
                   std::function<void(Figures&)> const& runs);
  // Runs the one schedule `key` names (see `replay`), adding what it did to `figures`.
  void runKey(std::string const& key, Figures& figures, std::vector<ThreadSpec> const& threads,
              std::function<void()> const& prepare, std::function<void()> const& finish);
  // Runs the scene once, along `path_` as far as it goes and on from there, and adds what it did
  // to `figures`.
  void runCounted(Figures& figures, std::vector<ThreadSpec> const& threads,
                  std::function<void()> const& prepare, std::function<void()> const& finish);
  void runSchedule(std::vector<ThreadSpec> const& threads, std::function<void()> const& prepare,
                   std::function<void()> const& finish);
  // Moves to the next schedule to run; false when every schedule within the bound has run.
  bool nextSchedule();
  // Finds the pairs of transitions of the run that do not commute and that no other transition
  // orders, and asks the choices where the later one's thread could go before the earlier one
  // to try it (see above).
  void findRaces();
  void race(std::size_t earlier, int thread);
  // The latest choice at or before the transition `index`, or -1.
  int decisionAtOrBefore(std::size_t index) const;
  // What a value read tells of the run's behaviour: the value, or what the watcher names it.
  std::uint64_t behaviourOf(SharedWord const& word, std::uint64_t value);
  // The run's key: the bound, a mark of the scene, and its choices, as text (see `replay`).
  std::string key() const;
  // Ends a replay whose key does not fit the scene, printing `why`.
  [[noreturn]] void refuse(std::string const& key, std::string const& why);
  // Fails the run where no thread can go on: the lock's deadlock, or a wait of the scene's own
  // that never ends.
  [[noreturn]] void failBlocked();

  std::vector<void const*> still_;
  std::vector<ThreadSpec> const* specs_ = nullptr;
  std::vector<std::unique_ptr<Thread>> threads_;
  // By thread, the system thread that plays it in every run of the exploration; null for a
  // thread that has one of its own in each run. Empty outside an exploration, where every
  // thread has its own, which runs the same way.
  std::vector<std::unique_ptr<Player>> players_;
  Watcher* watcher_ = nullptr;
  Limits limits_;
  // The schedule: the choices that had options, with the deviations spent before each; the
  // run's position in it and the deviations it has spent so far.
  std::vector<Decision> path_;
  std::size_t depth_ = 0;
  int spent_ = 0;
  int steps_ = 0;
  // The run's steps, for a failure's report.
  std::vector<Entry> trace_;
  // Released when a scheduled thread has ended (`endedLast_`), for the controller, which joins
  // it and starts the threads that start after it.
  std::binary_semaphore controllerGo_{0};
  Thread* endedLast_ = nullptr;
  // The references' fingerprint when the running thread last went on.
  std::uint64_t references_ = 0;
  // What the running transition has read and written so far, and the thread that runs it.
  Footprint taken_;
  Thread* ran_ = nullptr;
  int decisionOfRan_ = -1;
  // The run's transitions, for its races.
  std::vector<Transition> transitions_;
  // The run's choices that had options, each the index of the option taken among those within
  // the bound (the schedule's key), and those a replay takes.
  std::vector<std::size_t> choices_;
  std::vector<std::size_t> replay_;
  bool replaying_ = false;
  std::string replayKey_;
  // Counts the waits begun in the run, which orders the waiters of a condition.
  std::uint64_t waits_ = 0;
  // What the run did: each thread's values read, and the outcome the scene named.
  std::vector<std::vector<std::uint64_t>> reads_;
  std::map<std::pair<void const*, std::uint64_t>, std::uint64_t> valueNames_;
  // The run's serials, each numbered in the order the run met it.
  std::map<std::uint64_t, std::uint64_t> serialsMet_;
  std::string outcome_;
  // The conditions of the scene awaited so far, which its printed steps name.
  std::vector<std::string> awaited_;
  // The objects a failed run's report names that the watcher does not, numbered as it meets them.
  mutable std::map<void const*, std::size_t> unnamed_;
  // The serials a failed run's report names, numbered as it meets them.
  mutable std::map<std::uint64_t, std::size_t> serialsNamed_;
};

}  // namespace Orvanta::testing
