#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Option.h"
#include "RunThread.h"

namespace Orvanta::testing {

// The threads of one run: which of them can go on, and the options of a choice among them, each
// with what it costs in deviations.
//
// Deviations. A schedule may deviate from running each thread until it blocks only as often as
// the exploration's bound allows; each of these costs one:
//   - a preemption: another thread goes next while the running one could go on;
//   - an early store: a store another thread holds in its store buffer becomes visible before
//     the step, where that thread has not ordered it yet;
//   - a spurious wake: a thread waiting on a condition wakes without a notification (only where
//     the exploration asks for them);
//   - notify_one's choice: the notification wakes another waiter than the one waiting longest;
//   - a weak compare-exchange's spurious failure, where the word holds what it expects.
// The last three are the deviations of a primitive's own (`Primitive::deviations`,
// `Primitive::unblockings`).
// The first option of a choice is always free: the running thread goes on where it can, taking
// its step as it comes. Where it blocks or ends, switching is no preemption: every thread that
// can go on does so for free, the run taking the first and the others tried where a race asks
// for them. A schedule is measured by how far it leaves the run in which each thread
// goes on until it blocks: that run costs nothing, and the bound counts only the choices that
// leave it, so that few deviations already reach most faults. Costs add up: a preemption that
// also makes a store visible early costs two, and one whose weak compare-exchange then fails on
// the value made visible for it, three, the most an option costs.
class Run {
 public:
  // Begins a run of `count` threads, none of them started.
  void reset(std::size_t count);

  std::size_t size() const { return threads_.size(); }
  RunThread& thread(std::size_t index) const { return *threads_[index]; }
  std::vector<std::unique_ptr<RunThread>> const& threads() const { return threads_; }
  bool allEnded() const;

  // Whether `thread` can take its pending step: it has started and not ended, and its step's
  // primitive lets it (it is not blocked on a mutex another thread holds, a wait no notification
  // has reached or whose mutex is held, or a condition of the scene that does not hold).
  bool enabled(RunThread const& thread) const;
  // The threads that wait on `condition` and have not been notified, the longest waiting first.
  std::vector<RunThread*> waitersOf(void const* condition) const;

  // The options of a choice, the free one first: each thread that can go on (`me`, the running
  // thread, first where `meGoesOn`); before a step that reads or writes a word, each store
  // another thread holds back to that word made visible first, with those before it; for each
  // of these, the deviations of its step's own that its primitive offers (`Primitive`: a weak
  // compare-exchange's spurious failure, each other waiter a notification of one may wake); and
  // those that let a blocked thread go on (with `spuriousWakeups`, a wake without a
  // notification).
  std::vector<Option> options(RunThread* me, bool meGoesOn, bool spuriousWakeups) const;

 private:
  std::vector<std::unique_ptr<RunThread>> threads_;
};

}  // namespace Orvanta::testing
