#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace Orvanta::detail {

// The observers of one kind that an object tells of its changes (its add observers, a
// project's command observers), told without allocating: a change, once made, is reported
// however little memory is left.
//
// Observers are told in attach order, once per entry. An observer may attach and detach
// observers while it is told: one attached during a pass is not told in that pass, one detached
// is not told from then on. Detaching during a pass leaves a gap that is closed when the
// outermost pass ends, so neither a pass nor a detach allocates; only `attach` may, and it
// changes nothing when it fails.
//
// Passes may run on several threads at once (a project tells its command observers before it
// takes its write lock); attaching and detaching must not overlap with anything else. A copy
// starts with no observers: they watch the object, not its value.
template <typename Observer>
class ObserverRoster {
 public:
  ObserverRoster() = default;
  ObserverRoster(ObserverRoster const&) {}
  ObserverRoster& operator=(ObserverRoster const&) = delete;

  void attach(Observer* observer) { observers_.push_back(observer); }
  // Makes room for `count` observers, so that attaching that many needs no memory.
  void reserve(std::size_t count) { observers_.reserve(count); }

  // Removes every entry of `observer`.
  void detach(Observer* observer) {
    if (passes_ == 0) {
      std::erase(observers_, observer);
      return;
    }
    for (Observer*& entry : observers_) {
      if (entry == observer) {
        entry = nullptr;
        gaps_ = true;
      }
    }
  }

  void clear() {
    if (passes_ == 0) {
      observers_.clear();
      return;
    }
    std::fill(observers_.begin(), observers_.end(), nullptr);
    gaps_ = true;
  }

  bool empty() const {
    return std::none_of(observers_.begin(), observers_.end(),
                        [](Observer* observer) { return observer != nullptr; });
  }

  // Calls `tell(observer)` for each observer attached when the pass starts and still attached
  // when its turn comes. An exception from `tell` ends the pass and propagates.
  template <typename Tell>
  void forEach(Tell const& tell) {
    Pass const pass(*this);
    std::size_t const count = observers_.size();
    for (std::size_t i = 0; i < count && i < observers_.size(); ++i) {
      if (Observer* const observer = observers_[i]) {
        tell(*observer);
      }
    }
  }

 private:
  class Pass {
   public:
    explicit Pass(ObserverRoster& roster) : roster_(roster) { ++roster_.passes_; }
    Pass(Pass const&) = delete;
    Pass& operator=(Pass const&) = delete;
    ~Pass() {
      if (--roster_.passes_ == 0 && roster_.gaps_) {
        std::erase(roster_.observers_, nullptr);
        roster_.gaps_ = false;
      }
    }

   private:
    ObserverRoster& roster_;
  };

  std::vector<Observer*> observers_;
  std::atomic<int> passes_ = 0;
  bool gaps_ = false;
};

}  // namespace Orvanta::detail
