#pragma once

#include <cstddef>
#include <vector>

#include "ScheduleTree.h"

namespace Orvanta::testing {

// The bounded partial-order reduction: schedules that differ only in the order of steps that
// commute (they touch no common object, or only read it) run once.
//
// A run is cut into transitions: a thread's step and what it does until its next step, with the
// objects it read and wrote (its footprint). After the run, vector clocks over its transitions
// find each race: two transitions of two threads that do not commute (one writes what the other
// reads or writes, or one touches everything, as a fence does) and that no other transition
// orders. A transition races with the last that wrote what it touches, and one that writes with
// the reads since. A mutex's release counts as a read of it, not a write: a taking of the mutex
// then races with the last taking, which it could have gone before, and not only with the
// release, which it never can (a thread woken from a wait, which never found the mutex held,
// would otherwise never try going before the other's taking). For each race, the later
// transition's thread is to try going before the earlier one:
//   - at the choice that took the earlier transition, where that thread could go; where it could
//     not (it waited for what the earlier transition brought, such as a mutex's release), every
//     thread that could go there, one of which leads to it;
//   - and, because the bound may allow the reordering only from an earlier choice, where the
//     earlier transition's thread began the steps it ran in a row up to it: there the thread goes
//     instead at no more deviations than the run spent switching to the other; where it cannot go
//     there, or only beyond the bound, at the latest choice before where it can.
// After Coons, Musuvathi and McKinley, "Bounded partial-order reduction", OOPSLA 2013. Only plain
// options (`Option::plain`) are asked for here; the deviations that no race would ask for (a
// store made visible early, a wake without notification, another waiter woken, a spurious
// failure) are always explored (`ScheduleTree`).
//
// There are no sleep sets: an option explored earlier at a choice could be left out later only
// where it costs two deviations more than where it was explored (the reordering that went first
// may cost up to two more than the schedule it stands for, beyond the bound), and few options
// cost two or more: a preemption with a store made visible early (two), its weak compare-exchange
// then failing on the value made visible (three).
class Reduction {
 public:
  // The objects a transition reads and writes; or every object.
  struct Footprint {
    std::vector<void const*> reads;
    std::vector<void const*> writes;
    bool all = false;
  };

  // Starts a run: no transition yet.
  void beginRun();
  // What the running transition touches.
  void reads(void const* object) { running_.reads.push_back(object); }
  void writes(void const* object) { running_.writes.push_back(object); }
  void touchesAll() { running_.all = true; }
  // At a choice: the running transition, if any, ends.
  void endTransition();
  // After a choice: `thread` runs the next transition, taken by the path's decision `decision`
  // (-1 where the choice had no other option).
  void beginTransition(int thread, int decision);
  // Ends the run: finds its races and marks on `tree` the options that they ask for, within
  // `bound` deviations.
  void endRun(std::size_t threads, ScheduleTree& tree, int bound);

 private:
  // A transition of a run: its thread, what it read and wrote, and the decision that took it.
  struct Transition {
    int thread;
    Footprint footprint;
    int decision;
  };

  // `thread` is to try going before the transition `earlier` (see above).
  void race(std::size_t earlier, int thread, ScheduleTree& tree, int bound) const;
  // The latest decision at or before the transition `index`, or -1.
  int decisionAtOrBefore(std::size_t index) const;

  std::vector<Transition> transitions_;
  Footprint running_;
  int thread_ = -1;  // the running transition's thread, -1 before the first
  int decision_ = -1;
};

}  // namespace Orvanta::testing
