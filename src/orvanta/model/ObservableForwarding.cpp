#include "orvanta/model/ObservableForwarding.h"

namespace Orvanta {

ObservableForwarding::ObservableForwarding() = default;

ObservableForwarding::ObservableForwarding(ObservableForwarding const& other)
    : Observable(other), subject_(other.subject_) {}

ObservableForwarding::~ObservableForwarding() = default;

void ObservableForwarding::attach(Observer* observer) const {
  subject_.attach(observer);
}

void ObservableForwarding::attachWithoutNotifyDelay(Observer* observer) const {
  subject_.attachWithoutNotifyDelay(observer);
}

void ObservableForwarding::detach(Observer* observer) const {
  subject_.detach(observer);
}

void ObservableForwarding::notify() const {
  subject_.notify();
}

void ObservableForwarding::reportChange(std::weak_ptr<Observable const> const& self) const {
  if (!subject_.defersReport(self)) {
    notify();
  }
}

void ObservableForwarding::reportChange() const {
  if (subject_.notifiesEnabled()) {
    notify();
  }
}

}  // namespace Orvanta
