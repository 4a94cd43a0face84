#include "orvanta/model/NotifyDelay.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/detail/ObserverSet.h"

namespace Orvanta {

namespace {

// The process-wide delay state, guarded by `mutex`.
struct DelayState {
  std::recursive_mutex mutex;
  // Mirrors `depth != 0` so that `isActive` can answer without the mutex while no thread
  // holds a delay.
  std::atomic<bool> busy{false};
  int depth = 0;  // 0: no delay; n > 0: n delays alive; -1: the flush runs
  // Pending subjects in first-deferral order; a subject that died while pending leaves a null.
  std::vector<Subject const*> pending;
  std::unordered_map<Subject const*, std::size_t> positions;  // index of each in `pending`
  detail::ObserverSet* flushed = nullptr;  // observers updated by the running flush

  void setDepth(int newDepth) {
    depth = newDepth;
    busy.store(newDepth != 0, std::memory_order_release);
  }

  void clear() {
    pending.clear();
    positions.clear();
  }

  void dropHoles() {
    std::vector<Subject const*> live;
    live.reserve(positions.size());
    for (Subject const* subject : pending) {
      if (subject != nullptr) {
        positions[subject] = live.size();
        live.push_back(subject);
      }
    }
    pending.swap(live);
  }

  void flush() {
    setDepth(-1);
    detail::ObserverSet updated;
    flushed = &updated;
    try {
      // By index, reading the entry afresh each time: updates may destroy pending subjects.
      for (std::size_t i = 0; i < pending.size(); ++i) {
        if (Subject const* subject = pending[i]) {
          subject->notifyObservers(false, updated);
        }
      }
    } catch (...) {
      flushed = nullptr;
      dropHoles();  // the survivors stay pending, to be flushed again by the next delay
      setDepth(0);
      throw;
    }
    flushed = nullptr;
    clear();
    setDepth(0);
  }
};

// Never destroyed: subjects and observers with static storage may die after it.
DelayState& delayState() {
  static DelayState* const state = new DelayState();
  return *state;
}

}  // namespace

NotifyDelay::NotifyDelay() : uncaughtExceptions_(std::uncaught_exceptions()) {
  DelayState& state = delayState();
  state.mutex.lock();
  if (state.depth < 0) {
    state.mutex.unlock();
    throw OrvantaException("nested delays not supported");
  }
  state.setDepth(state.depth + 1);
}

NotifyDelay::NotifyDelay(NotifyDelay const& /*other*/) : NotifyDelay() {}

NotifyDelay::~NotifyDelay() noexcept(false) {
  DelayState& state = delayState();
  std::unique_lock<std::recursive_mutex> const level(state.mutex, std::adopt_lock);
  if (state.depth > 1) {
    state.setDepth(state.depth - 1);
    return;
  }
  try {
    state.flush();
  } catch (...) {
    if (std::uncaught_exceptions() > uncaughtExceptions_) {
      return;  // ending during unwinding: let the first exception through
    }
    throw;
  }
}

void NotifyDelay::addSubject(Subject const* subject) {
  DelayState& state = delayState();
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  if (state.positions.count(subject) != 0) {
    return;
  }
  state.pending.push_back(subject);
  try {
    state.positions.emplace(subject, state.pending.size() - 1);
  } catch (...) {
    state.pending.pop_back();
    throw;
  }
}

void NotifyDelay::removeObserver(Observer* observer) {
  DelayState& state = delayState();
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  if (state.flushed != nullptr) {
    // A new observer made at the same address during the flush must still be updated.
    state.flushed->erase(observer);
  }
  for (std::size_t i = 0; i < state.pending.size(); ++i) {
    if (Subject const* subject = state.pending[i]) {
      subject->detach(observer);
    }
  }
}

void NotifyDelay::removeSubject(Subject const* subject) {
  DelayState& state = delayState();
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  auto const found = state.positions.find(subject);
  if (found != state.positions.end()) {
    state.pending[found->second] = nullptr;
    state.positions.erase(found);
  }
}

bool NotifyDelay::isActive() {
  DelayState& state = delayState();
  if (!state.busy.load(std::memory_order_acquire)) {
    return false;
  }
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  return state.depth > 0;
}

}  // namespace Orvanta
