#include "Reduction.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Orvanta::testing {

void Reduction::beginRun() {
  transitions_.clear();
  running_ = Footprint{};
  thread_ = -1;
  decision_ = -1;
}

void Reduction::endTransition() {
  if (thread_ >= 0) {
    transitions_.push_back({thread_, std::move(running_), decision_});
  }
  running_ = Footprint{};
}

void Reduction::beginTransition(int thread, int decision) {
  thread_ = thread;
  decision_ = decision;
}

void Reduction::endRun(std::size_t threads, ScheduleTree& tree, int bound) {
  endTransition();
  // Vector clocks over the run's transitions: a transition happens before another of another
  // thread when a chain of transitions that do not commute leads from one to the other.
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
        race(static_cast<std::size_t>(i), p, tree, bound);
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

void Reduction::race(std::size_t earlier, int thread, ScheduleTree& tree, int bound) const {
  // `thread` is to go before the earlier transition: where that transition was chosen, or, where
  // the thread could not go there (it waited for what the transition brings, such as a mutex's
  // release), every thread that could may lead to it.
  if (int const at = decisionAtOrBefore(earlier); at >= 0) {
    ScheduleTree::Decision& decision = tree.decision(at);
    bool there = false;
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      there = there || (decision.threads[option] == thread && decision.plain[option]);
    }
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      if (decision.plain[option] && (!there || decision.threads[option] == thread) &&
          decision.spentBefore + decision.costs[option] <= bound) {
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
    ScheduleTree::Decision& decision = tree.decision(d);
    for (std::size_t option = 0; option < decision.threads.size(); ++option) {
      if (decision.threads[option] == thread && decision.plain[option] &&
          decision.spentBefore + decision.costs[option] <= bound) {
        decision.needed[option] = true;
        return;
      }
    }
  }
}

int Reduction::decisionAtOrBefore(std::size_t index) const {
  for (std::size_t i = index + 1; i-- > 0;) {
    if (transitions_[i].decision >= 0) {
      return transitions_[i].decision;
    }
  }
  return -1;
}

}  // namespace Orvanta::testing
