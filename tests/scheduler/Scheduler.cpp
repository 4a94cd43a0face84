#include "Scheduler.h"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <utility>

#include "CodePlace.h"
#include "ScheduledCondition.h"
#include "ScheduledMutex.h"

namespace Orvanta::testing {

struct Scheduler::Thread {
  explicit Thread(int index) : index(index) {}

  int index;
  std::binary_semaphore go{0};  // released when the thread may take its pending step
  Step pending{Step::kStart, nullptr, {}};
  bool made = false;   // its system thread exists
  bool ended = false;  // its last thread-local object has ended
  // Its pending step takes a mutex that it found held: it waits until that mutex is free.
  bool attempted = false;
  // In a wait: the condition and its mutex, until it holds the mutex again.
  ScheduledCondition const* waitsOn = nullptr;
  ScheduledMutex* waitMutex = nullptr;
  bool notified = false;
  std::uint64_t waitingSince = 0;  // orders the waiters of a condition, the longest first
  // Its pending step notifies one waiter: the one it wakes, where another than the longest
  // waiting was chosen.
  Thread* wakes = nullptr;
  // Its pending step is a weak compare-exchange of what it expects, and whether it was chosen to
  // fail though the word holds that.
  bool weak = false;
  std::uint64_t expected = 0;
  bool failsSpuriously = false;
  // Its pending step awaits a condition of the scene.
  std::function<bool()> awaiting;
  std::string awaitingWhat;
  // Its stores that other threads cannot see yet, oldest first.
  std::deque<std::pair<SharedWord*, std::uint64_t>> buffer;
  std::thread system;
};

// One thing that may happen next: `thread` takes its pending step, after `flushes` has made its
// `through` oldest stores visible (the last of them one to a word that step reads or writes);
// or, `spurious`, wakes from its wait by itself, or fails its weak compare-exchange though the
// word holds what it expects; or notifies one waiter of a condition and `wakes` another than the
// longest waiting; and what it costs.
struct Scheduler::Option {
  Thread* thread;
  Thread* flushes;
  std::size_t through;
  bool spurious;
  int cost;
  Thread* wakes = nullptr;
};

// A choice that had options: the one taken, the deviations spent before it, and for each option
// its cost, its thread, whether it is the thread's plain step (not a store made visible early, a
// wake without notification, a spurious failure nor another waiter woken), whether it is to be
// explored, and whether it has been.
struct Scheduler::Decision {
  std::size_t chosen;
  int spentBefore;
  std::vector<std::uint8_t> costs;
  std::vector<int> threads;
  std::vector<bool> plain;
  std::vector<bool> needed;
  std::vector<bool> done;
};

// A transition of a run: its thread, what it read and wrote, and the choice that took it (the
// index of its decision, or -1 where there was no other option).
struct Scheduler::Transition {
  int thread;
  Footprint footprint;
  int decision;
};

// The system thread that plays one of a scene's threads in every run of an exploration.
struct Scheduler::Player {
  explicit Player(Scheduler& scheduler) : system([this, &scheduler] { scheduler.play(*this); }) {}
  Player(Player const&) = delete;
  Player& operator=(Player const&) = delete;
  // Ends the system thread, whose thread-local objects then end outside any run.
  ~Player() {
    thread = nullptr;
    begin.release();
    system.join();
  }

  std::binary_semaphore begin{0};  // released when a run starts the thread, or at the end
  Thread* thread = nullptr;        // the thread in the run; null once the exploration has ended
  std::thread system;
};

// A line of a run's report.
struct Scheduler::Entry {
  enum What : unsigned char {
    kTaken,       // the step was taken
    kBuffered,    // a store waits in the thread's store buffer
    kVisible,     // a buffered store became visible
    kHeld,        // the mutex was found held
    kWoken,       // the wait ended, notified
    kWokeAlone,   // the wait ended without a notification
    kSpurious,    // the thread was woken without a notification, as a deviation
    kFailsWeak,   // the thread's weak compare-exchange fails spuriously, as a deviation
    kWakesOther,  // the thread's notification wakes another than the longest waiting
    kPreempted,   // the thread went next although the running one could go on
    kEarly,       // a store was made visible before its thread ordered it
    kEnded,       // the thread ended
    kReferences,  // the thread changed a count of shared references, ordering its stores
  };

  int thread;
  What what;
  Step step;
  std::uint64_t before;
  std::uint64_t after;
};

namespace {

thread_local Scheduler::Thread* tSelf = nullptr;

// Ends the scheduled thread's run once every other thread-local object of the thread has ended:
// made before any of them, it ends after them all.
struct Finisher {
  ~Finisher() { Scheduler::instance().threadEnded(); }
};

char const* baseName(char const* path) {
  char const* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

Scheduler& Scheduler::instance() {
  // Never destroyed: scheduled primitives may outlive the exploration in static objects.
  static Scheduler* const scheduler = new Scheduler();
  return *scheduler;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::makePlayers(std::vector<ThreadSpec> const& threads) {
  players_.clear();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    bool const ownThread =
        threads[i].ownThread || threads[i].startsAfter >= 0 ||
        std::any_of(threads.begin(), threads.end(), [i](ThreadSpec const& other) {
          return other.startsAfter == static_cast<int>(i);
        });
    players_.push_back(ownThread ? nullptr : std::make_unique<Player>(*this));
  }
}

Scheduler::Figures Scheduler::explore(std::vector<ThreadSpec> const& threads, Limits limits,
                                      Watcher& watcher, std::function<void()> const& prepare,
                                      std::function<void()> const& finish) {
  makePlayers(threads);
  return runScene(threads, limits, watcher, prepare, finish, [&](Figures& figures) {
    do {
      runCounted(figures, threads, prepare, finish);
    } while (nextSchedule());
    players_.clear();
  });
}

Scheduler::Figures Scheduler::replay(std::string const& key, std::vector<ThreadSpec> const& threads,
                                     Limits limits, Watcher& watcher,
                                     std::function<void()> const& prepare,
                                     std::function<void()> const& finish) {
  // The same system threads as in the exploration, each taking what a new thread takes (its
  // serial, a record) in the first run: the key's choices fall on the same steps.
  makePlayers(threads);
  return runScene(threads, limits, watcher, prepare, finish, [&](Figures& figures) {
    runKey(key, figures, threads, prepare, finish);
    players_.clear();
  });
}

namespace {

// A mark of the scene a key's schedule is of: FNV-1a of its description, six hex digits.
std::string markOf(std::string const& what) {
  std::uint32_t hash = 2166136261U;
  for (char const c : what) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(hash & 0xffffffU));
  return text;
}

}  // namespace

bool Scheduler::keyOf(std::string const& key, std::string const& what) {
  std::size_t const dot = key.find('.');
  std::size_t const colon = key.find(':');
  return dot != std::string::npos && colon != std::string::npos && colon > dot &&
         key.substr(dot + 1, colon - dot - 1) == markOf(what);
}

void Scheduler::runKey(std::string const& key, Figures& figures,
                       std::vector<ThreadSpec> const& threads, std::function<void()> const& prepare,
                       std::function<void()> const& finish) {
  // The key: the bound it was found within, a dot, the scene's mark, a colon, then the choices.
  // A run of zeros (the option that deviates least, first) is its length in digits; another
  // choice, a letter: 'a' for 1 to 'z' for 26, 'A' for 27 to 'Z' for 52.
  std::size_t const dot = key.find('.');
  std::size_t const colon = key.find(':');
  if (dot == std::string::npos || dot == 0 || colon == std::string::npos || colon < dot ||
      key.find_first_not_of("0123456789") != dot ||
      key.find_first_not_of("0123456789abcdef", dot + 1) != colon) {
    refuse(key, "is no key of a schedule");
  }
  if (key.substr(0, dot) != std::to_string(limits_.bound)) {
    refuse(key, "is no key of a schedule within " + std::to_string(limits_.bound) + " deviations");
  }
  if (!keyOf(key, limits_.what)) {
    refuse(key, "is a key of another scene than " + limits_.what);
  }
  replay_.clear();
  std::size_t zeros = 0;
  for (char const c : key.substr(colon + 1)) {
    if (c >= '0' && c <= '9') {
      zeros = zeros * 10 + static_cast<std::size_t>(c - '0');
      continue;
    }
    replay_.insert(replay_.end(), zeros, 0);
    zeros = 0;
    if (c >= 'a' && c <= 'z') {
      replay_.push_back(static_cast<std::size_t>(c - 'a') + 1);
    } else if (c >= 'A' && c <= 'Z') {
      replay_.push_back(static_cast<std::size_t>(c - 'A') + 27);
    } else {
      refuse(key, "is no key of a schedule");
    }
  }
  replay_.insert(replay_.end(), zeros, 0);
  replayKey_ = key;
  replaying_ = true;
  runCounted(figures, threads, prepare, finish);
  replaying_ = false;
  if (choices_.size() < replay_.size()) {
    refuse(key, "has " + std::to_string(replay_.size()) + " choices, the scene's run " +
                    std::to_string(choices_.size()));
  }
}

void Scheduler::refuse(std::string const& key, std::string const& why) {
  std::fprintf(stderr, "schedule refused: the schedule \"%s\" %s\n", key.c_str(), why.c_str());
  std::fflush(stderr);
  _exit(1);
}

Scheduler::Figures Scheduler::runScene(std::vector<ThreadSpec> const& threads, Limits limits,
                                       Watcher& watcher, std::function<void()> const& prepare,
                                       std::function<void()> const& finish,
                                       std::function<void(Figures&)> const& runs) {
  specs_ = &threads;
  limits_ = limits;
  watcher_ = &watcher;
  Figures figures;
  auto const began = std::chrono::steady_clock::now();
  // A first run, not counted, settles the process: the lock's statics begun, the thread-local
  // objects that live on in the system threads that play the scene's threads made, whatever its
  // previous runs left behind. Every run after it starts from the same state, so the same
  // choices give the same run.
  path_.clear();
  replaying_ = false;
  Figures settling;
  runCounted(settling, threads, prepare, finish);
  path_.clear();
  runs(figures);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  specs_ = nullptr;
  watcher_ = nullptr;
  return figures;
}

void Scheduler::outcome(std::string what) {
  outcome_ = std::move(what);
}

void Scheduler::runCounted(Figures& figures, std::vector<ThreadSpec> const& threads,
                           std::function<void()> const& prepare,
                           std::function<void()> const& finish) {
  reads_.assign(threads.size(), {});
  valueNames_.clear();
  serialsMet_.clear();
  awaited_.clear();
  outcome_.clear();
  choices_.clear();
  runSchedule(threads, prepare, finish);
  ++figures.schedules;
  figures.longest = std::max(figures.longest, steps_);
  // FNV-1a over each thread's values read, each sequence ended by its length.
  std::uint64_t fingerprint = 14695981039346656037ULL;
  auto const mix = [&fingerprint](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      fingerprint = (fingerprint ^ ((value >> (8 * byte)) & 0xff)) * 1099511628211ULL;
    }
  };
  for (auto const& values : reads_) {
    for (std::uint64_t const value : values) {
      mix(value);
    }
    mix(values.size());
  }
  figures.behaviours.insert(fingerprint);
  if (!outcome_.empty()) {
    figures.outcomes.insert(outcome_);
  }
}

void Scheduler::runSchedule(std::vector<ThreadSpec> const& threads,
                            std::function<void()> const& prepare,
                            std::function<void()> const& finish) {
  depth_ = 0;
  spent_ = 0;
  steps_ = 0;
  trace_.clear();
  transitions_.clear();
  taken_ = Footprint{};
  ran_ = nullptr;
  decisionOfRan_ = -1;
  waits_ = 0;
  threads_.clear();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    threads_.push_back(std::make_unique<Thread>(static_cast<int>(i)));
  }
  prepare();
  for (std::size_t i = 0; i < threads.size(); ++i) {
    if (threads[i].startsAfter < 0) {
      startThread(i);
    }
  }
  while (!std::all_of(threads_.begin(), threads_.end(), [](auto const& t) { return t->ended; })) {
    choose(nullptr);
    // A thread has ended: a system thread of its own ends too, then those that start after it
    // begin.
    Thread& ended = *endedLast_;
    if (ended.system.joinable()) {
      ended.system.join();
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
      if (threads[i].startsAfter == ended.index) {
        startThread(i);
      }
    }
  }
  transitions_.push_back({ran_->index, std::move(taken_), decisionOfRan_});
  findRaces();
  finish();
}

bool Scheduler::nextSchedule() {
  while (!path_.empty()) {
    Decision& last = path_.back();
    last.done[last.chosen] = true;
    for (std::size_t option = 0; option < last.costs.size(); ++option) {
      if (last.needed[option] && !last.done[option] &&
          last.spentBefore + last.costs[option] <= limits_.bound) {
        last.chosen = option;
        return true;
      }
    }
    path_.pop_back();
  }
  return false;
}

void Scheduler::findRaces() {
  // Vector clocks over the run's transitions: a transition happens before another of another
  // thread when a chain of transitions that do not commute leads from one to the other.
  std::size_t const threads = threads_.size();
  std::vector<std::vector<int>> clocks(transitions_.size());
  std::vector<std::vector<int>> threadClocks(threads, std::vector<int>(threads, 0));
  struct Accesses {
    int lastWrite = -1;
    std::vector<int> readsSince;
  };
  std::map<void const*, Accesses> accesses;
  int lastAll = -1;                      // the latest transition that touches everything
  std::vector<int> lastOf(threads, -1);  // each thread's latest transition
  for (std::size_t j = 0; j < transitions_.size(); ++j) {
    Transition const& transition = transitions_[j];
    int const p = transition.thread;
    Footprint const& footprint = transition.footprint;
    std::vector<int> earlier;  // transitions before this one that do not commute with it
    if (lastAll >= 0) {
      earlier.push_back(lastAll);
    }
    if (footprint.all) {
      for (int const latest : lastOf) {
        if (latest >= 0) {
          earlier.push_back(latest);
        }
      }
    }
    for (void const* object : footprint.reads) {
      if (auto const found = accesses.find(object); found != accesses.end()) {
        earlier.push_back(found->second.lastWrite);
      }
    }
    for (void const* object : footprint.writes) {
      if (auto const found = accesses.find(object); found != accesses.end()) {
        earlier.push_back(found->second.lastWrite);
        earlier.insert(earlier.end(), found->second.readsSince.begin(),
                       found->second.readsSince.end());
      }
    }
    std::vector<int> clock = threadClocks[p];
    for (int const i : earlier) {
      if (i < 0) {
        continue;
      }
      int const q = transitions_[i].thread;
      if (q != p && i + 1 > clock[q]) {
        race(static_cast<std::size_t>(i), p);
      }
    }
    for (int const i : earlier) {
      if (i >= 0) {
        for (std::size_t t = 0; t < threads; ++t) {
          clock[t] = std::max(clock[t], clocks[i][t]);
        }
      }
    }
    clock[p] = static_cast<int>(j) + 1;
    clocks[j] = clock;
    threadClocks[p] = clock;
    lastOf[p] = static_cast<int>(j);
    if (footprint.all) {
      lastAll = static_cast<int>(j);
    }
    for (void const* object : footprint.reads) {
      accesses[object].readsSince.push_back(static_cast<int>(j));
    }
    for (void const* object : footprint.writes) {
      Accesses& of = accesses[object];
      of.lastWrite = static_cast<int>(j);
      of.readsSince.clear();
    }
  }
}

void Scheduler::race(std::size_t earlier, int thread) {
  // `thread` is to go before the earlier transition: where that transition was chosen, or, where
  // the thread could not go there (it waited for what the transition brings, such as a mutex's
  // release), every thread that could may lead to it.
  if (int const at = decisionAtOrBefore(earlier); at >= 0) {
    Decision& decision = path_[at];
    bool there = false;
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      there = there || (decision.threads[option] == thread && decision.plain[option]);
    }
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      if (decision.plain[option] && (!there || decision.threads[option] == thread) &&
          decision.spentBefore + decision.costs[option] <= limits_.bound) {
        decision.needed[option] = true;
      }
    }
  }
  // And where the earlier transition's thread began the steps it ran in a row up to it: there
  // `thread` goes instead at no more deviations than the run spent switching to the other. Where
  // it cannot go there, or only beyond the bound, at the latest choice before where it can.
  std::size_t begun = earlier;
  while (begun > 0 && transitions_[begun - 1].thread == transitions_[earlier].thread) {
    --begun;
  }
  for (int d = decisionAtOrBefore(begun); d >= 0; --d) {
    Decision& decision = path_[d];
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      if (decision.threads[option] == thread && decision.plain[option] &&
          decision.spentBefore + decision.costs[option] <= limits_.bound) {
        decision.needed[option] = true;
        return;
      }
    }
  }
}

int Scheduler::decisionAtOrBefore(std::size_t index) const {
  for (std::size_t i = index + 1; i-- > 0;) {
    if (transitions_[i].decision >= 0) {
      return transitions_[i].decision;
    }
  }
  return -1;
}

void Scheduler::startThread(std::size_t index) {
  Thread& thread = *threads_[index];
  thread.made = true;
  if (Player* const player = index < players_.size() ? players_[index].get() : nullptr) {
    player->thread = &thread;
    player->begin.release();
    return;
  }
  thread.system = std::thread([this, &thread] {
    tSelf = &thread;
    thread_local Finisher const finisher;
    runBody(thread);
  });
}

void Scheduler::runBody(Thread& thread) {
  thread.go.acquire();
  references_ = watcher_->references();
  try {
    (*specs_)[thread.index].body();
  } catch (std::exception const& e) {
    fail("thread " + (*specs_)[thread.index].name + " threw: " + e.what());
  } catch (...) {
    fail("thread " + (*specs_)[thread.index].name + " threw");
  }
}

void Scheduler::play(Player& player) {
  for (;;) {
    player.begin.acquire();
    if (player.thread == nullptr) {
      return;
    }
    tSelf = player.thread;
    runBody(*player.thread);
    // What the end of a system thread would do after the body.
    if (auto const& ending = (*specs_)[player.thread->index].ending) {
      ending();
    }
    threadEnded();
    // Between runs, and as the system thread ends, what it does acts at once.
    tSelf = nullptr;
  }
}

void Scheduler::threadEnded() {
  Thread& me = *tSelf;
  reach({Step::kEnd, nullptr, {}});
  flush(me);
  me.ended = true;
  trace_.push_back({me.index, Entry::kEnded, {}, 0, 0});
  endedLast_ = &me;
  controllerGo_.release();
}

bool Scheduler::enabled(Thread const& thread) const {
  if (!thread.made || thread.ended) {
    return false;
  }
  switch (thread.pending.kind) {
    case Step::kLock:
      return !thread.attempted ||
             static_cast<ScheduledMutex const*>(thread.pending.object)->owner_ ==
                 ScheduledMutex::kFree;
    case Step::kWait:
      return thread.waitsOn == nullptr ||
             (thread.notified && thread.waitMutex->owner_ == ScheduledMutex::kFree);
    case Step::kAwait:
      return thread.awaiting();
    default:
      return true;
  }
}

void Scheduler::choose(Thread* me) {
  if (std::string const broken = watcher_->broken(); !broken.empty()) {
    fail("a property does not hold: " + broken);
  }
  if (ran_ != nullptr) {
    transitions_.push_back({ran_->index, std::move(taken_), decisionOfRan_});
  }
  taken_ = Footprint{};

  bool const meGoesOn = me != nullptr && enabled(*me);
  std::vector<Option> options = optionsNow(me, meGoesOn);
  std::erase_if(options,
                [this](Option const& option) { return spent_ + option.cost > limits_.bound; });
  if (options.empty()) {
    failBlocked();
  }
  std::size_t chosen = 0;
  decisionOfRan_ = -1;
  if (replaying_) {
    if (options.size() > 1) {
      std::size_t const at = choices_.size();
      if (at == replay_.size()) {
        refuse(replayKey_, "has " + std::to_string(at) + " choices, and the scene's run more");
      }
      chosen = replay_[at];
      if (chosen >= options.size()) {
        refuse(replayKey_, "does not fit the scene: its choice " + std::to_string(at + 1) +
                               " is option " + std::to_string(chosen + 1) + " of " +
                               std::to_string(options.size()));
      }
    }
  } else if (options.size() > 1) {
    if (depth_ < path_.size()) {
      Decision const& decision = path_[depth_];
      if (decision.costs.size() != options.size()) {
        fail("the scene ran differently on the same schedule");
      }
      chosen = decision.chosen;
    } else {
      // To explore: the run that deviates nowhere from here, every store made visible early,
      // every wake without notification, every spurious failure and every other waiter woken;
      // another thread's step where a race asks for it. With no reduction, every option.
      Decision decision{0, spent_, {}, {}, {}, {}, {}};
      for (Option const& option : options) {
        bool const plain = option.flushes == nullptr && !option.spurious && option.wakes == nullptr;
        decision.costs.push_back(static_cast<std::uint8_t>(option.cost));
        decision.threads.push_back(option.thread->index);
        decision.plain.push_back(plain);
        decision.needed.push_back(!limits_.reduction || decision.needed.empty() || !plain);
        decision.done.push_back(false);
      }
      path_.push_back(std::move(decision));
    }
    decisionOfRan_ = static_cast<int>(depth_);
    ++depth_;
  }
  Option const option = options[chosen];
  if (options.size() > 1) {
    choices_.push_back(chosen);
  }
  spent_ += option.cost;
  ran_ = option.thread;
  if (option.flushes != nullptr) {
    trace_.push_back({option.flushes->index, Entry::kEarly, option.thread->pending, 0, 0});
    flushFirst(*option.flushes, option.through);
  }
  if (option.spurious && option.thread->pending.kind == Step::kWait) {
    option.thread->notified = true;
    trace_.push_back({option.thread->index, Entry::kSpurious, {}, 0, 0});
  } else {
    if (meGoesOn && option.thread != me) {
      trace_.push_back({option.thread->index, Entry::kPreempted, {}, 0, 0});
    }
    if (option.spurious) {
      option.thread->failsSpuriously = true;
      trace_.push_back({option.thread->index, Entry::kFailsWeak, {}, 0, 0});
    }
  }
  if (option.wakes != nullptr) {
    option.thread->wakes = option.wakes;
    trace_.push_back({option.thread->index, Entry::kWakesOther, {}, 0, 0});
  }
  Thread* const next = option.thread;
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

std::vector<Scheduler::Option> Scheduler::optionsNow(Thread* me, bool meGoesOn) const {
  std::vector<Option> options;
  if (meGoesOn) {
    options.push_back({me, nullptr, 0, false, 0});
  }
  for (auto const& thread : threads_) {
    if (thread.get() != me && enabled(*thread)) {
      options.push_back({thread.get(), nullptr, 0, false, meGoesOn ? 1 : 0});
    }
  }
  // A store another thread holds back may become visible at any time, in the order the thread
  // made its stores; it can change what a thread sees only where a step reads or writes its
  // word (a load, a store, a read-modify-write, and the stores a step makes visible). There,
  // one option for each store to such a word makes it, and the stores before it, visible first.
  std::size_t const plain = options.size();
  for (std::size_t i = 0; i < plain; ++i) {
    Option const option = options[i];
    Thread const& stepping = *option.thread;
    Step const& step = stepping.pending;
    bool const ownWord =
        step.kind == Step::kLoad || step.kind == Step::kUpdate || step.kind == Step::kPublish;
    bool const drainsOwn = step.kind == Step::kPublish || step.kind == Step::kUpdate ||
                           step.kind == Step::kLock || step.kind == Step::kUnlock ||
                           step.kind == Step::kEnd ||
                           (step.kind == Step::kWait && stepping.waitsOn == nullptr);
    for (auto const& other : threads_) {
      if (other.get() == option.thread) {
        continue;
      }
      auto const touched = [&](void const* word) {
        if (ownWord && word == step.object) {
          return true;
        }
        auto const holds = [word](Thread const& thread) {
          return std::any_of(thread.buffer.begin(), thread.buffer.end(),
                             [word](auto const& store) { return store.first == word; });
        };
        if (drainsOwn && holds(stepping)) {
          return true;
        }
        // The process-wide fence makes every other thread's stores visible too.
        return step.kind == Step::kFence &&
               std::any_of(threads_.begin(), threads_.end(), [&](auto const& third) {
                 return third.get() != other.get() && holds(*third);
               });
      };
      for (std::size_t store = 0; store < other->buffer.size(); ++store) {
        if (touched(other->buffer[store].first)) {
          options.push_back({option.thread, other.get(), store + 1, false, option.cost + 1});
        }
      }
    }
  }
  // A notification of one waiter may wake any of them; the one waiting longest costs nothing.
  // A weak compare-exchange of what the word holds may fail all the same.
  for (std::size_t i = 0; i < plain; ++i) {
    Option const option = options[i];
    Step const& step = option.thread->pending;
    if (step.kind == Step::kNotifyOne) {
      std::vector<Thread*> const waiters = waitersOf(step.object);
      for (std::size_t waiter = 1; waiter < waiters.size(); ++waiter) {
        options.push_back({option.thread, nullptr, 0, false, option.cost + 1, waiters[waiter]});
      }
    }
    if (step.kind == Step::kUpdate && option.thread->weak) {
      auto const* const word = static_cast<SharedWord const*>(step.object);
      std::uint64_t seen = word->memory;
      for (auto const& [stored, value] : option.thread->buffer) {
        seen = stored == word ? value : seen;
      }
      if (seen == option.thread->expected) {
        options.push_back({option.thread, nullptr, 0, true, option.cost + 1});
      }
    }
  }
  if (limits_.spuriousWakeups) {
    for (auto const& thread : threads_) {
      if (thread->made && !thread->ended && thread->waitsOn != nullptr && !thread->notified &&
          thread->waitMutex->owner_ == ScheduledMutex::kFree) {
        options.push_back({thread.get(), nullptr, 0, true, (meGoesOn && thread.get() != me) + 1});
      }
    }
  }
  return options;
}

std::vector<Scheduler::Thread*> Scheduler::waitersOf(void const* condition) const {
  std::vector<Thread*> waiters;
  for (auto const& thread : threads_) {
    if (thread->waitsOn == condition && !thread->notified) {
      waiters.push_back(thread.get());
    }
  }
  std::sort(waiters.begin(), waiters.end(), [](Thread const* first, Thread const* second) {
    return first->waitingSince < second->waitingSince;
  });
  return waiters;
}

void Scheduler::reach(Step step) {
  Thread* const me = tSelf;
  if (static_cast<std::size_t>(steps_) > kLongestRun) {
    fail("the run goes on for ever: a livelock");
  }
  if (std::uint64_t const references = watcher_->references(); references != references_) {
    // What reads shared references is not seen: a change of them commutes with nothing.
    trace_.push_back({me->index, Entry::kReferences, {}, 0, 0});
    taken_.all = true;
    flush(*me);
  }
  me->pending = step;
  ++steps_;
  choose(me);
  references_ = watcher_->references();
}

void Scheduler::flush(Thread& thread) {
  flushFirst(thread, thread.buffer.size());
}

void Scheduler::flushFirst(Thread& thread, std::size_t count) {
  for (; count > 0 && !thread.buffer.empty(); --count) {
    auto const [word, value] = thread.buffer.front();
    thread.buffer.pop_front();
    word->memory = value;
    taken_.writes.push_back(word);
    trace_.push_back(
        {thread.index, Entry::kVisible, {Step::kPublish, word, CodePlace::none()}, value, value});
  }
}

std::uint64_t Scheduler::behaviourOf(SharedWord const& word, std::uint64_t value) {
  // A serial differs from run to run for a thread made anew: the order the run meets it does not.
  if (value != 0 && watcher_->holdsSerials(&word)) {
    return serialsMet_.try_emplace(value, serialsMet_.size() + 1).first->second;
  }
  // An address differs from run to run, as the scene's objects are made anew: what it names
  // does not. Small values are counts and flags.
  if (value <= 0xffff) {
    return value;
  }
  auto const [named, made] = valueNames_.try_emplace({&word, value}, value);
  if (made) {
    if (std::string const name = watcher_->nameOfValue(&word, value); !name.empty()) {
      named->second = std::hash<std::string>()(name);
    }
  }
  return named->second;
}

std::uint64_t Scheduler::load(SharedWord const& word, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr || std::find(still_.begin(), still_.end(), &word) != still_.end()) {
    return word.memory;
  }
  Step const step{Step::kLoad, &word, where};
  if (watcher_->ownWord(&word)) {
    std::uint64_t value = word.memory;
    auto const own = std::find_if(me->buffer.rbegin(), me->buffer.rend(),
                                  [&](auto const& store) { return store.first == &word; });
    return own != me->buffer.rend() ? own->second : value;
  }
  reach(step);
  taken_.reads.push_back(&word);
  std::uint64_t value = word.memory;
  auto const own = std::find_if(me->buffer.rbegin(), me->buffer.rend(),
                                [&](auto const& store) { return store.first == &word; });
  if (own != me->buffer.rend()) {
    value = own->second;
  }
  reads_[me->index].push_back(behaviourOf(word, value));
  trace_.push_back({me->index, Entry::kTaken, step, value, value});
  watcher_->stepped(me->index, step, value, value);
  return value;
}

void Scheduler::store(SharedWord& word, std::uint64_t value, bool ordered, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    word.memory = value;
    return;
  }
  if (std::find(still_.begin(), still_.end(), &word) != still_.end()) {
    fail("a run stores to a word taken for one no run changes");
  }
  Step const step{Step::kPublish, &word, where};
  if (!ordered) {
    // Seen by no other thread until it becomes visible, which is a step of its own.
    me->buffer.emplace_back(&word, value);
    trace_.push_back({me->index, Entry::kBuffered, step, value, value});
    return;
  }
  reach(step);
  std::uint64_t const before = word.memory;
  me->buffer.emplace_back(&word, value);
  flush(*me);
  taken_.writes.push_back(&word);
  trace_.push_back({me->index, Entry::kTaken, step, before, value});
  watcher_->stepped(me->index, step, before, value);
}

std::uint64_t Scheduler::update(SharedWord& word,
                                std::function<std::uint64_t(std::uint64_t)> const& update,
                                CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    std::uint64_t const before = word.memory;
    word.memory = update(before) & word.mask;
    return before;
  }
  Step const step{Step::kUpdate, &word, where};
  reach(step);
  flush(*me);
  taken_.writes.push_back(&word);
  std::uint64_t const before = word.memory;
  word.memory = update(before) & word.mask;
  reads_[me->index].push_back(behaviourOf(word, before));
  trace_.push_back({me->index, Entry::kTaken, step, before, word.memory});
  watcher_->stepped(me->index, step, before, word.memory);
  return before;
}

bool Scheduler::compareExchange(SharedWord& word, std::uint64_t& expected, std::uint64_t desired,
                                bool weak, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    bool const equal = word.memory == expected;
    expected = word.memory;
    word.memory = equal ? desired & word.mask : word.memory;
    return equal;
  }
  Step const step{Step::kUpdate, &word, where};
  me->weak = weak;
  me->expected = expected;
  reach(step);
  me->weak = false;
  bool const failsSpuriously = std::exchange(me->failsSpuriously, false);
  flush(*me);
  taken_.writes.push_back(&word);
  std::uint64_t const before = word.memory;
  bool const equal = before == expected && !failsSpuriously;
  if (equal) {
    word.memory = desired & word.mask;
  }
  expected = before;
  reads_[me->index].push_back(behaviourOf(word, before));
  trace_.push_back({me->index, Entry::kTaken, step, before, word.memory});
  watcher_->stepped(me->index, step, before, word.memory);
  return equal;
}

void Scheduler::processFence(CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    return;
  }
  Step const step{Step::kFence, nullptr, where};
  reach(step);
  taken_.all = true;
  for (auto const& thread : threads_) {
    flush(*thread);
  }
  trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
}

void Scheduler::lock(ScheduledMutex& mutex, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    if (mutex.owner_ != ScheduledMutex::kFree) {
      fail("a mutex a scheduled thread holds is taken outside the run");
    }
    mutex.owner_ = ScheduledMutex::kOutside;
    return;
  }
  Step const step{Step::kLock, &mutex, where};
  me->attempted = false;
  for (;;) {
    reach(step);
    // An attempt is a locked instruction: it orders the thread's stores, found held or not.
    flush(*me);
    taken_.writes.push_back(&mutex);
    if (mutex.owner_ == ScheduledMutex::kFree) {
      mutex.owner_ = me->index;
      me->attempted = false;
      trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
      watcher_->stepped(me->index, step, 0, 0);
      return;
    }
    me->attempted = true;
    trace_.push_back({me->index, Entry::kHeld, step, 0, 0});
  }
}

bool Scheduler::tryLock(ScheduledMutex& mutex, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    if (mutex.owner_ != ScheduledMutex::kFree) {
      return false;
    }
    mutex.owner_ = ScheduledMutex::kOutside;
    return true;
  }
  Step const step{Step::kLock, &mutex, where};
  me->attempted = false;
  reach(step);
  flush(*me);
  taken_.writes.push_back(&mutex);
  if (mutex.owner_ != ScheduledMutex::kFree) {
    trace_.push_back({me->index, Entry::kHeld, step, 0, 0});
    return false;
  }
  mutex.owner_ = me->index;
  trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
  return true;
}

void Scheduler::unlock(ScheduledMutex& mutex, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    mutex.owner_ = ScheduledMutex::kFree;
    return;
  }
  Step const step{Step::kUnlock, &mutex, where};
  reach(step);
  flush(*me);
  taken_.writes.push_back(&mutex);
  if (mutex.owner_ != me->index) {
    fail("a thread releases a mutex it does not hold");
  }
  mutex.owner_ = ScheduledMutex::kFree;
  trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
}

void Scheduler::wait(ScheduledCondition& condition, ScheduledMutex& mutex, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    fail("a thread the scheduler does not run waits on a condition");
  }
  Step const step{Step::kWait, &condition, where};
  // The wait's first step releases the mutex: known before it is taken, for what it touches.
  me->waitMutex = &mutex;
  reach(step);
  flush(*me);
  taken_.writes.push_back(&condition);
  taken_.writes.push_back(&mutex);
  mutex.owner_ = ScheduledMutex::kFree;
  me->waitsOn = &condition;
  me->notified = false;
  me->waitingSince = ++waits_;
  trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
  // Blocked until notified (or woken by itself) with the mutex free.
  reach(step);
  taken_.writes.push_back(&condition);
  taken_.writes.push_back(&mutex);
  bool const notified = std::exchange(me->notified, false);
  me->waitsOn = nullptr;
  me->waitMutex = nullptr;
  mutex.owner_ = me->index;
  trace_.push_back({me->index, notified ? Entry::kWoken : Entry::kWokeAlone, step, 0, 0});
  watcher_->stepped(me->index, Step{Step::kLock, &mutex, where}, 0, 0);
}

void Scheduler::notifyAll(ScheduledCondition& condition, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    return;
  }
  Step const step{Step::kNotify, &condition, where};
  reach(step);
  taken_.writes.push_back(&condition);
  for (auto const& thread : threads_) {
    if (thread->waitsOn == &condition) {
      thread->notified = true;
    }
  }
  trace_.push_back({me->index, Entry::kTaken, step, 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
}

void Scheduler::notifyOne(ScheduledCondition& condition, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    return;
  }
  Step const step{Step::kNotifyOne, &condition, where};
  reach(step);
  taken_.writes.push_back(&condition);
  Thread* woken = std::exchange(me->wakes, nullptr);
  if (woken == nullptr) {
    std::vector<Thread*> const waiters = waitersOf(&condition);
    woken = waiters.empty() ? nullptr : waiters.front();
  }
  if (woken != nullptr) {
    woken->notified = true;
  }
  trace_.push_back({me->index, Entry::kTaken, step,
                    woken != nullptr ? static_cast<std::uint64_t>(woken->index) + 1 : 0, 0});
  watcher_->stepped(me->index, step, 0, 0);
}

void Scheduler::await(std::function<bool()> condition, std::string what, CodePlace where) {
  Thread* const me = tSelf;
  if (me == nullptr) {
    fail("a thread the scheduler does not run awaits " + what);
  }
  me->awaiting = std::move(condition);
  me->awaitingWhat = std::move(what);
  Step const step{Step::kAwait, nullptr, where};
  reach(step);
  taken_.all = true;
  me->awaiting = nullptr;
  trace_.push_back({me->index, Entry::kTaken, step, awaited_.size(), 0});
  awaited_.push_back(std::move(me->awaitingWhat));
}

int Scheduler::self() const {
  return tSelf != nullptr ? tSelf->index : -1;
}

bool Scheduler::blocked(int thread) const {
  Thread const& t = *threads_[thread];
  return t.made && !t.ended && !enabled(t);
}

bool Scheduler::running(int thread) const {
  Thread const& t = *threads_[thread];
  return t.made && !t.ended;
}

bool Scheduler::sleeps(int thread) const {
  Thread const& t = *threads_[thread];
  return t.waitsOn != nullptr && !t.notified;
}

ScheduledCondition const* Scheduler::waitsOn(int thread) const {
  return threads_[thread]->waitsOn;
}

bool Scheduler::buffers(int thread) const {
  return !threads_[thread]->buffer.empty();
}

std::string Scheduler::describe(Entry const& entry) const {
  auto name = [this](void const* object) {
    std::string named = watcher_ != nullptr ? watcher_->nameOf(object) : std::string();
    if (named.empty()) {
      // Numbered in the order the report meets it: an address differs from process to process,
      // and a replay's report must read as the exploration's.
      auto const [unnamed, made] = unnamed_.try_emplace(object, unnamed_.size() + 1);
      named = "object " + std::to_string(unnamed->second);
    }
    return named;
  };
  auto number = [this, &entry](std::uint64_t value) {
    if (value != 0 && watcher_ != nullptr && watcher_->holdsSerials(entry.step.object)) {
      // A serial differs from run to run for a thread made anew: named by the order the report
      // meets it, the exploration's report and its replay's read the same.
      auto const [serial, made] = serialsNamed_.try_emplace(value, serialsNamed_.size() + 1);
      return "serial " + std::to_string(serial->second);
    }
    std::string named =
        watcher_ != nullptr ? watcher_->nameOfValue(entry.step.object, value) : std::string();
    if (named.empty()) {
      char text[32];
      std::snprintf(text, sizeof text, "%" PRIu64, value);
      named = text;
    }
    return named;
  };
  Step const& step = entry.step;
  switch (entry.what) {
    case Entry::kBuffered:
      return "stores " + name(step.object) + " = " + number(entry.after) + " (buffered)";
    case Entry::kVisible:
      return "  its store " + name(step.object) + " = " + number(entry.after) + " becomes visible";
    case Entry::kHeld:
      return "finds " + name(step.object) + " held";
    case Entry::kWoken:
      return "is woken and takes its mutex again";
    case Entry::kWokeAlone:
      return "wakes by itself and takes its mutex again";
    case Entry::kSpurious:
      return "-- wakes without a notification";
    case Entry::kFailsWeak:
      return "-- its compare-exchange is to fail though the word holds what it expects";
    case Entry::kWakesOther:
      return "-- its notification is to wake another than the longest waiting";
    case Entry::kPreempted:
      return "-- goes next, preempting the running thread";
    case Entry::kEarly:
      return "-- makes its stores visible early, for the next step";
    case Entry::kEnded:
      return "ends";
    case Entry::kReferences:
      return "has changed a count of shared references: its stores become visible";
    case Entry::kTaken:
      break;
  }
  switch (step.kind) {
    case Step::kLoad:
      return "loads " + name(step.object) + " -> " + number(entry.after);
    case Step::kPublish:
      return "stores " + name(step.object) + " = " + number(entry.after) + " (visible)";
    case Step::kUpdate:
      return "updates " + name(step.object) + " " + number(entry.before) + " -> " +
             number(entry.after);
    case Step::kFence:
      return "fences every thread";
    case Step::kLock:
      return "takes " + name(step.object);
    case Step::kUnlock:
      return "releases " + name(step.object);
    case Step::kWait:
      return "waits on " + name(step.object);
    case Step::kNotify:
      return "notifies " + name(step.object);
    case Step::kNotifyOne:
      if (entry.what == Entry::kTaken && entry.before > 0) {
        std::size_t const woken = entry.before - 1;
        return "notifies one on " + name(step.object) + ": wakes " +
               (specs_ != nullptr ? (*specs_)[woken].name : std::to_string(woken));
      }
      return "notifies one on " + name(step.object);
    case Step::kAwait:
      return "goes on: " +
             (entry.before < awaited_.size() ? awaited_[entry.before]
                                             : std::string("its condition")) +
             " holds";
    case Step::kEnd:
      return "ends";
    case Step::kStart:
      break;
  }
  return "starts";
}

void Scheduler::failBlocked() {
  // A thread blocked on a mutex or a condition waits for the lock's own code; threads that only
  // await conditions of the scene wait for something the scene never brings about.
  bool const onTheLock = std::any_of(threads_.begin(), threads_.end(), [this](auto const& thread) {
    return thread->made && !thread->ended && thread->pending.kind != Step::kAwait &&
           !enabled(*thread);
  });
  if (onTheLock) {
    fail("deadlock: every thread that has not ended is blocked");
  }
  fail(
      "a wait of the scene never ends: every thread that has not ended awaits a condition of "
      "the scene that does not hold");
}

std::string Scheduler::key() const {
  std::string text = std::to_string(limits_.bound) + "." + markOf(limits_.what) + ":";
  std::size_t zeros = 0;
  for (std::size_t const choice : choices_) {
    if (choice == 0) {
      ++zeros;
      continue;
    }
    if (zeros > 0) {
      text += std::to_string(zeros);
      zeros = 0;
    }
    text += choice <= 26   ? static_cast<char>('a' + (choice - 1))
            : choice <= 52 ? static_cast<char>('A' + (choice - 27))
                           : '?';
  }
  if (zeros > 0) {
    text += std::to_string(zeros);
  }
  return text;
}

void Scheduler::fail(std::string const& what) {
  auto threadName = [this](int index) {
    return specs_ != nullptr && index >= 0 ? (*specs_)[index].name : std::string("-");
  };
  // The thread's own steps are numbered; what the scheduler did between them (a store made
  // visible, a deviation) is not.
  auto numbered = [](Entry const& entry) {
    return entry.what != Entry::kVisible && entry.what != Entry::kPreempted &&
           entry.what != Entry::kEarly && entry.what != Entry::kReferences &&
           entry.what != Entry::kSpurious && entry.what != Entry::kFailsWeak &&
           entry.what != Entry::kWakesOther;
  };
  if (replaying_ && choices_.size() < replay_.size()) {
    refuse(replayKey_, "has " + std::to_string(replay_.size()) +
                           " choices, and the scene's run fails after " +
                           std::to_string(choices_.size()) + ": " + what);
  }
  unnamed_.clear();
  serialsNamed_.clear();
  std::fprintf(stderr, "schedule failed: %s\n", what.c_str());
  std::fprintf(stderr, "the schedule (%zu steps, %d deviation%s%s%s):\n",
               static_cast<std::size_t>(std::count_if(trace_.begin(), trace_.end(), numbered)),
               spent_, spent_ == 1 ? "" : "s", limits_.what.empty() ? "" : ", ",
               limits_.what.c_str());
  std::size_t step = 0;
  for (Entry const& entry : trace_) {
    std::string where;
    CodePlace const place = entry.step.where;
    if (numbered(entry) && place.file != nullptr && entry.step.kind != Step::kStart &&
        entry.step.kind != Step::kEnd) {
      where = std::string(baseName(place.file)) + ":" + std::to_string(place.line);
    }
    std::string const number = numbered(entry) ? std::to_string(++step) : std::string();
    char line[512];
    std::snprintf(line, sizeof line, "%5s  %-4s %-72s %s", number.c_str(),
                  threadName(entry.thread).c_str(), describe(entry).c_str(), where.c_str());
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  std::fprintf(stderr, "where each thread stands:\n");
  for (auto const& thread : threads_) {
    std::string state;
    if (!thread->made) {
      state = "not started";
    } else if (thread->ended) {
      state = "ended";
    } else if (thread->pending.kind == Step::kAwait) {
      state = (enabled(*thread) ? "about to go on, as it holds: " : "blocked, awaits: ") +
              thread->awaitingWhat;
    } else {
      Entry const next{thread->index, Entry::kTaken, thread->pending, 0, 0};
      state = (enabled(*thread) ? "about to: " : "blocked, about to: ") + describe(next);
      if (thread->waitsOn != nullptr) {
        state += thread->notified ? " (notified)" : " (not notified)";
      }
    }
    std::fprintf(stderr, "  %-4s %s\n", threadName(thread->index).c_str(), state.c_str());
  }
  std::fprintf(stderr, "to run this schedule alone: ORVANTA_SCHEDULE=%s%s\n",
               limits_.keyPrefix.c_str(), key().c_str());
  std::fflush(stderr);
  _exit(1);
}

}  // namespace Orvanta::testing
