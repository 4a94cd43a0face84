#include "orvanta/model/NotifyDelay.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/Subject.h"
#include "orvanta/model/detail/ObserverList.h"
#include "orvanta/model/detail/ObserverSet.h"

namespace Orvanta {

namespace {

using detail::PendingEntry;

// The process-wide delay state, guarded by `mutex`. It holds nothing that needs memory of its
// own: pending subjects are linked through entries that their delayed observer lists carry.
struct DelayState {
  std::recursive_mutex mutex;
  // Mirrors `depth != 0` so that `isActive` can answer without the mutex while no thread
  // holds a delay.
  std::atomic<bool> busy{false};
  int depth = 0;  // 0: no delay; n > 0: n delays alive; -1: the flush runs
  // Pending subjects in first-deferral order.
  PendingEntry* first = nullptr;
  PendingEntry* last = nullptr;
  PendingEntry* cursor = nullptr;          // the next one the running flush delivers
  detail::ObserverSet* flushed = nullptr;  // observers updated by the running flush

  void setDepth(int newDepth) {
    depth = newDepth;
    busy.store(newDepth != 0, std::memory_order_release);
  }

  void link(PendingEntry& entry) {
    entry.previous = last;
    entry.next = nullptr;
    (last != nullptr ? last->next : first) = &entry;
    last = &entry;
    entry.linked = true;
  }

  void unlink(PendingEntry& entry) {
    if (cursor == &entry) {
      cursor = entry.next;
    }
    (entry.previous != nullptr ? entry.previous->next : first) = entry.next;
    (entry.next != nullptr ? entry.next->previous : last) = entry.previous;
    entry.previous = nullptr;
    entry.next = nullptr;
    entry.linked = false;
  }

  void flush() {
    setDepth(-1);
    detail::ObserverSet updated;
    flushed = &updated;
    try {
      // The cursor moves on before each delivery; updates that destroy pending subjects unlink
      // them, moving the cursor past them.
      cursor = first;
      while (PendingEntry* const entry = cursor) {
        cursor = entry->next;
        entry->subject->notifyObservers(false, updated);
      }
    } catch (...) {
      // The survivors stay pending, to be flushed again by the next delay.
      flushed = nullptr;
      cursor = nullptr;
      setDepth(0);
      throw;
    }
    flushed = nullptr;
    while (first != nullptr) {
      unlink(*first);
    }
    setDepth(0);
  }
};

// Made in static storage, so no destructor that needs it can fail to make it, and never
// destroyed: subjects and observers with static storage may die after it.
DelayState& delayState() {
  alignas(DelayState) static unsigned char storage[sizeof(DelayState)];
  static DelayState* const state = new (storage) DelayState();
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
  if (!subject->delayed_) {
    subject->delayed_ = std::make_unique<detail::ObserverList>();  // nobody watches it yet
  }
  PendingEntry& entry = subject->delayed_->pending;
  if (!entry.linked) {
    entry.subject = subject;
    state.link(entry);
  }
}

void NotifyDelay::removeObserver(Observer* observer) {
  DelayState& state = delayState();
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  if (state.flushed != nullptr) {
    // A new observer made at the same address during the flush must still be updated.
    state.flushed->erase(observer);
  }
  for (PendingEntry const* entry = state.first; entry != nullptr; entry = entry->next) {
    entry->subject->detach(observer);
  }
}

void NotifyDelay::removeSubject(Subject const* subject) {
  DelayState& state = delayState();
  std::lock_guard<std::recursive_mutex> const lock(state.mutex);
  if (subject->delayed_ && subject->delayed_->pending.linked) {
    state.unlink(subject->delayed_->pending);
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
