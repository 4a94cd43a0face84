#include "orvanta/model/UpdateCollector.h"

#include <exception>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "orvanta/model/Observable.h"

namespace Orvanta {

namespace {

// What one thread has collected.
struct Collected {
  bool collecting = false;
  std::vector<std::shared_ptr<Observable const>> order;  // first-addition order
  std::set<std::weak_ptr<Observable const>, std::owner_less<>> owners;

  void add(std::shared_ptr<Observable const> observable) {
    if (owners.count(observable) != 0) {
      return;
    }
    order.push_back(std::move(observable));
    try {
      owners.insert(order.back());
    } catch (...) {
      order.pop_back();
      throw;
    }
  }
};

thread_local Collected collected;

}  // namespace

UpdateCollector::Collection::Collection() : uncaughtExceptions_(std::uncaught_exceptions()) {
  instance();
  collected.collecting = true;
}

UpdateCollector::Collection::~Collection() noexcept(false) {
  try {
    instance()->notifyCollected();
  } catch (...) {
    if (std::uncaught_exceptions() > uncaughtExceptions_) {
      return;  // ending during unwinding: let the first exception through
    }
    throw;
  }
}

UpdateCollector* UpdateCollector::instance() {
  // In static storage, so that asking for it never fails (a change being reported asks), and
  // never destroyed.
  alignas(UpdateCollector) static unsigned char storage[sizeof(UpdateCollector)];
  static UpdateCollector* const collector = new (storage) UpdateCollector();
  return collector;
}

bool UpdateCollector::isCollecting() const {
  return collected.collecting;
}

void UpdateCollector::addObservable(std::shared_ptr<Observable const> observable) {
  collected.add(std::move(observable));
}

std::string UpdateCollector::description() const {
  return {};
}

UpdateCollector::UpdateCollector() = default;

UpdateCollector::~UpdateCollector() = default;

void UpdateCollector::notifyCollected() {
  collected.collecting = false;  // what the observers change now is notified at once
  // Taken out for the walk: an observer may open and end a collection of its own.
  Collected batch;
  std::swap(batch.order, collected.order);
  std::swap(batch.owners, collected.owners);
  try {
    for (auto const& observable : batch.order) {
      observable->notify();
    }
  } catch (...) {
    // Everything stays collected, in its order, ahead of anything gathered meanwhile.
    for (auto& observable : collected.order) {
      batch.add(std::move(observable));
    }
    std::swap(batch.order, collected.order);
    std::swap(batch.owners, collected.owners);
    throw;
  }
}

}  // namespace Orvanta
