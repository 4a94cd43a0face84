#include "orvanta/model/detail/ObserverList.h"

#include <algorithm>

#include "orvanta/model/Observer.h"
#include "orvanta/model/detail/ObserverSet.h"

namespace Orvanta::detail {

void ObserverList::add(Observer* observer) {
  observers_.push_back(observer);
  if (pendingDetaches_.capacity() < observers_.size()) {
    try {
      pendingDetaches_.reserve(observers_.capacity());
    } catch (...) {
      observers_.pop_back();
      throw;
    }
  }
}

bool ObserverList::contains(Observer* observer) const {
  return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void ObserverList::detach(Observer* observer) {
  if (passes_ == 0) {
    removeAll(observer);
  } else if (!isPendingDetach(observer)) {
    pendingDetaches_.push_back(observer);  // within the room made by `add`
  }
}

std::size_t ObserverList::size() const {
  return observers_.size();
}

bool ObserverList::empty() const {
  return observers_.empty();
}

bool ObserverList::notifyAll(ObserverSet& updated) {
  updated.reserve(updated.size() + observers_.size());
  ++passes_;
  struct PassEnd {
    ObserverList* list;
    ~PassEnd() { list->endPass(); }
  } const passEnd{this};

  // By index: an update may append to the list (and, in a nested pass, nothing is removed).
  for (std::size_t i = 0; i < observers_.size() && !abandoned_; ++i) {
    Observer* const observer = observers_[i];
    if (isPendingDetach(observer) || updated.contains(observer)) {
      continue;
    }
    // Recorded first, so an observer that destroys itself in its update leaves nothing behind
    // that a new observer at the same address could be mistaken for.
    std::size_t const before = observers_.size();
    updated.insert(observer);
    observer->observerUpdate();
    if (!abandoned_ && observers_.size() > before) {
      updated.reserve(updated.size() + observers_.size() - i - 1);
    }
  }
  return !abandoned_;
}

bool ObserverList::abandon() {
  if (passes_ == 0) {
    return true;
  }
  abandoned_ = true;
  return false;
}

bool ObserverList::isPendingDetach(Observer* observer) const {
  return !pendingDetaches_.empty() && std::find(pendingDetaches_.begin(), pendingDetaches_.end(),
                                                observer) != pendingDetaches_.end();
}

void ObserverList::endPass() {
  if (--passes_ > 0) {
    return;
  }
  if (abandoned_) {
    delete this;
    return;
  }
  for (Observer* observer : pendingDetaches_) {
    removeAll(observer);
  }
  pendingDetaches_.clear();
}

void ObserverList::removeAll(Observer* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace Orvanta::detail
