/*
 * Delivers a subject's changes to its observers, now or later. A reported change is dropped while
 * the disable count is above zero, handed to an open update collection, or passed to notify. From
 * there one set of already updated observers goes through the immediate pass and then the delayed
 * one, so an observer in both lists is updated once. The lists and the spare table are made on
 * attach, and a notification only borrows them.
 */
#include "orvanta/model/Subject.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/detail/ObserverList.h"
#include "orvanta/model/detail/ObserverSet.h"

namespace Orvanta {

namespace {

void detachFrom(std::unique_ptr<detail::ObserverList> const& list, Observer* observer) {
  if (list && list->contains(observer)) {
    list->detach(observer);
  }
}

bool hasObservers(std::unique_ptr<detail::ObserverList> const& list) {
  return list && !list->empty();
}

std::size_t sizeOf(std::unique_ptr<detail::ObserverList> const& list) {
  return list ? list->size() : 0;
}

// A list that is in a pass is left to that pass, which deletes it when it ends.
void abandon(std::unique_ptr<detail::ObserverList>& list) {
  // Releasing gives up ownership without deleting; otherwise the unique pointer would delete a
  // list that its running pass still uses and deletes itself.
  if (list && !list->abandon()) {
    static_cast<void>(list.release());
  }
}

}  // namespace

Subject::NotifyDisabler::NotifyDisabler(int* disableCount) : disableCount_(disableCount) {}

Subject::NotifyDisabler::NotifyDisabler(NotifyDisabler const& other)
    : disableCount_(other.disableCount_) {
  // Each guard's destructor gives one count back, so a copy must take its own.
  ++*disableCount_;
}

Subject::NotifyDisabler::~NotifyDisabler() {
  --*disableCount_;
}

Subject::Subject() = default;

Subject::Subject(Subject const& /*other*/) : Observable() {}

Subject& Subject::operator=(Subject const& /*other*/) {
  return *this;
}

Subject::~Subject() {
  NotifyDelay::removeSubject(this);
  abandon(delayed_);
  abandon(immediate_);
  detail::ObserverSet::abandon(std::move(spare_));
}

void Subject::attach(Observer* observer) const {
  add(delayed_, observer);
}

void Subject::attachWithoutNotifyDelay(Observer* observer) const {
  add(immediate_, observer);
}

void Subject::add(std::unique_ptr<detail::ObserverList>& list, Observer* observer) const {
  constexpr std::size_t kInline = detail::ObserverSet::kInlineCapacity;
  std::size_t const observers = sizeOf(immediate_) + sizeOf(delayed_) + 1;
  // With 16 places inline and a table of capacity 2, a 19th entry needs 3 and asks for max(3, 4) =
  // 4. The new table is made before the old one is let go, so a failed allocation leaves spare_ as
  // it was.
  if (observers > kInline && (!spare_ || spare_->capacity() < observers - kInline)) {
    // Grows by doubling; a table in use stays with its notification.
    auto larger = std::make_unique<detail::ObserverTable>(
        std::max(observers - kInline, spare_ ? 2 * spare_->capacity() : 0));
    detail::ObserverSet::abandon(std::move(spare_));
    spare_ = std::move(larger);
  }
  if (!list) {
    list = std::make_unique<detail::ObserverList>();
  }
  list->add(observer);
}

void Subject::detach(Observer* observer) const {
  detachFrom(delayed_, observer);
  detachFrom(immediate_, observer);
}

void Subject::notify() const {
  if (!hasObservers(immediate_) && !hasObservers(delayed_)) {
    return;
  }
  detail::ObserverSet updated(spare_.get());
  notifyObservers(true, updated);
}

Subject::NotifyDisabler Subject::disableNotifies() {
  // Counted here because the guard's constructor takes over a count without adding one.
  ++disableCount_;
  return NotifyDisabler(&disableCount_);
}

bool Subject::notifiesEnabled() const {
  return disableCount_ == 0;
}

void Subject::reportChange(std::weak_ptr<Observable const> const& self) const {
  if (!defersReport(self)) {
    notify();
  }
}

void Subject::reportChange() const {
  if (notifiesEnabled()) {
    notify();
  }
}

bool Subject::defersReport(std::weak_ptr<Observable const> const& self) const {
  return !notifiesEnabled() || collects(self);
}

bool Subject::collects(std::weak_ptr<Observable const> const& self) {
  UpdateCollector* const collector = UpdateCollector::instance();
  if (collector->isCollecting()) {
    // Stands outside the try, so an expired self throws std::bad_weak_ptr to the caller; only
    // running out of memory falls back to notifying.
    std::shared_ptr<Observable const> observable(self);
    try {
      collector->addObservable(std::move(observable));
      return true;
    } catch (std::bad_alloc const&) {
      // No room to keep it for the end of the collection: the observers hear of it now.
    }
  }
  return false;
}

void Subject::notifyObservers(bool includeImmediate, detail::ObserverSet& updated) const {
  if (disableCount_ > 0) {
    return;
  }
  if (includeImmediate && hasObservers(immediate_) && !immediate_->notifyAll(updated)) {
    return;  // an observer destroyed this subject
  }
  // Looked at only after the immediate pass, so delayed observers attached during that pass are
  // included.
  if (hasObservers(delayed_)) {
    if (NotifyDelay::isActive()) {
      NotifyDelay::addSubject(this);
    } else {
      // The result can be ignored because nothing touches the subject afterwards.
      delayed_->notifyAll(updated);
    }
  }
}

}  // namespace Orvanta
