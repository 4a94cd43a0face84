/*
 * Forwards observing to a subject made by the first attach. Until then muting is counted in the
 * holder itself, and changes pass through `reportChange`, which checks the muting before it calls
 * the virtual `notify`.
 */
#include "orvanta/model/ObservableForwarding.h"

namespace Orvanta {

ObservableForwarding::ObservableForwarding() = default;

ObservableForwarding::ObservableForwarding(ObservableForwarding const& other) : Observable(other) {}

ObservableForwarding::~ObservableForwarding() = default;

void ObservableForwarding::attach(Observer* observer) const {
  madeSubject().attach(observer);
}

void ObservableForwarding::attachWithoutNotifyDelay(Observer* observer) const {
  madeSubject().attachWithoutNotifyDelay(observer);
}

void ObservableForwarding::detach(Observer* observer) const {
  // Without a subject nobody was ever attached, so none is made just to detach from it.
  if (subject_) {
    subject_->detach(observer);
  }
}

void ObservableForwarding::notify() const {
  if (subject_ && disableCount_ == 0) {
    subject_->notify();
  }
}

void ObservableForwarding::reportChange(std::weak_ptr<Observable const> const& self) const {
  // The muting is tested first, so a muted change never reaches an open update collection.
  if (notifiesEnabled() && !Subject::collects(self)) {
    notify();
  }
}

void ObservableForwarding::reportChange() const {
  if (notifiesEnabled()) {
    notify();
  }
}

Subject::NotifyDisabler ObservableForwarding::disableNotifies() {
  if (subject_) {
    return subject_->disableNotifies();
  }
  // This count keeps working if a subject is made while the disabler lives, because `notify` and
  // `notifiesEnabled` go on testing it.
  ++disableCount_;
  return Subject::NotifyDisabler(&disableCount_);
}

Subject& ObservableForwarding::madeSubject() const {
  if (!subject_) {
    subject_ = std::make_unique<Subject>();
  }
  return *subject_;
}

bool ObservableForwarding::notifiesEnabled() const {
  // Both counts matter: a holder muted once before its first attach has `disableCount_` 1 while
  // the new subject has no count of its own, and it must stay silent.
  return disableCount_ == 0 && (!subject_ || subject_->notifiesEnabled());
}

}  // namespace Orvanta
