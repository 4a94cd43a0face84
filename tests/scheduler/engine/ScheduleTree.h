#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Option.h"

namespace Orvanta::testing {

// The exploration's tree of schedules, walked depth first: the path of the run under way, each
// step of it a choice that had options, and the backtracking from one run to the next.
//
// A run follows the path as far as it goes, then takes the free option at each new choice,
// which grows the path. After the run, `next` changes the last choice that has an option left
// to try (one marked needed and not yet done, within the bound), dropping the choices after it:
// the next run follows the changed path and goes on from there.
//
// Which options of a new choice are explored: without the reduction, every one; with it, the
// first (the free one, which the run takes), every option that is not a thread's plain step (a
// store made visible early, a wake without notification, a spurious failure, another waiter
// woken: deviations no race would ask for), and another thread's plain step only where
// `Reduction` finds a race that asks for it.
class ScheduleTree {
 public:
  // A choice that had options: the one taken, the deviations spent before it, and for each option
  // its cost, its thread, whether it is the thread's plain step (`Option::plain`), whether it is
  // to be explored, and whether it has been.
  struct Decision {
    std::size_t chosen;
    int spentBefore;
    std::vector<std::uint8_t> costs;
    std::vector<int> threads;
    std::vector<bool> plain;
    std::vector<bool> needed;
    std::vector<bool> done;
  };

  // What a run takes at a choice: the option, and the decision on the path that took it.
  struct Taken {
    std::size_t option;
    int decision;
  };
  // What `choose` answers where the run took other options than its path says at this choice:
  // the scene is not deterministic.
  static constexpr std::size_t kDiverged = static_cast<std::size_t>(-1);

  // Forgets every schedule: the next run starts a new tree.
  void clear() { path_.clear(); }
  // Starts a run at the root of the path.
  void rewind() { depth_ = 0; }
  // The option the run takes at its next choice among `options` (more than one, each within the
  // bound), `spent` deviations spent so far: the path's, or the free one where the run has gone
  // beyond the path, which it grows.
  Taken choose(std::vector<Option> const& options, int spent, bool reduction);
  // Moves to the next schedule to run, within `bound` deviations; false when every option
  // needed has been explored.
  bool next(int bound);
  // The decision `index` of the path, for the reduction to mark options needed.
  Decision& decision(int index) { return path_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Decision> path_;
  std::size_t depth_ = 0;  // the run's position on the path
};

}  // namespace Orvanta::testing
