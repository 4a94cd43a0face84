#include "ScheduleTree.h"

#include <utility>

namespace Orvanta::testing {

ScheduleTree::Taken ScheduleTree::choose(std::vector<Option> const& options, int spent,
                                         bool reduction) {
  std::size_t chosen = 0;
  if (depth_ < path_.size()) {
    Decision const& decision = path_[depth_];
    if (decision.costs.size() != options.size()) {
      return {kDiverged, -1};
    }
    chosen = decision.chosen;
  } else {
    // To explore: the run that deviates nowhere from here, every store made visible early,
    // every wake without notification, every spurious failure and every other waiter woken;
    // another thread's step where a race asks for it. With no reduction, every option.
    Decision decision{0, spent, {}, {}, {}, {}, {}};
    for (Option const& option : options) {
      bool const plain = option.plain();
      decision.costs.push_back(static_cast<std::uint8_t>(option.cost));
      decision.threads.push_back(option.thread->index);
      decision.plain.push_back(plain);
      decision.needed.push_back(!reduction || decision.needed.empty() || !plain);
      decision.done.push_back(false);
    }
    path_.push_back(std::move(decision));
  }
  Taken const taken{chosen, static_cast<int>(depth_)};
  ++depth_;
  return taken;
}

bool ScheduleTree::next(int bound) {
  while (!path_.empty()) {
    Decision& last = path_.back();
    last.done[last.chosen] = true;
    for (std::size_t option = 0; option < last.costs.size(); ++option) {
      if (last.needed[option] && !last.done[option] &&
          last.spentBefore + last.costs[option] <= bound) {
        last.chosen = option;
        return true;
      }
    }
    path_.pop_back();
  }
  return false;
}

}  // namespace Orvanta::testing
