#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Observable.h"

namespace Orvanta {

class NotifyDelay;

namespace detail {
class ObserverList;
class ObserverSet;
class ObserverTable;
}  // namespace detail

// The implementation of `Observable` that model objects carry (as a base or a member).
//
// Observers attached with `attachWithoutNotifyDelay` are updated at once by `notify`; those
// attached with `attach` at once too, unless a `NotifyDelay` is open on this thread, in which
// case the subject is handed to the delay and they are updated when the outermost delay ends.
// Immediate observers are updated before delayed ones, and one `notify` updates an observer at
// most once, however often it is attached. Observers are not owned; a copy of a subject starts
// with no observers and with notifications enabled.
//
// No lock: attaching, detaching and notifying one subject must not overlap on different
// threads (the library's own changes run under the project's write lock). `notify` of a subject
// with delayed observers waits while another thread holds a `NotifyDelay`.
//
// An observer may attach and detach observers, notify the subject again, or destroy the
// subject during its update; a detach during a pass takes effect when the outermost pass over
// that list ends, and the running passes skip the detached observer meanwhile.
//
// What a notification needs is made when observers attach (attaching may throw
// `std::bad_alloc`, changing nothing), so that reporting a change, once it is made, cannot fail
// for want of memory before the observers hear of it; only what the observers themselves do
// in their updates may fail then.
class ORVANTA_EXPORT Subject : public Observable {
 public:
  // While one (or a copy of one) lives, the subject's notifications are suppressed and not
  // remembered. The subject must outlive it.
  class NotifyDisabler {
   public:
    NotifyDisabler(NotifyDisabler const& other);
    NotifyDisabler& operator=(NotifyDisabler const&) = delete;
    ~NotifyDisabler();

   private:
    friend class Subject;
    friend class ObservableForwarding;  // mutes a holder that has no subject yet
    // Holds one count of `disableCount`, already taken.
    explicit NotifyDisabler(int* disableCount);

    int* disableCount_;
  };

  Subject();
  Subject(Subject const& other);
  // Assignment leaves the observers and the disable count alone: they belong to the object,
  // not to its value.
  Subject& operator=(Subject const& other);
  // Forgets a pending delayed notification of this subject; observers are not told.
  ~Subject() override;

  void attach(Observer* observer) const override;
  void attachWithoutNotifyDelay(Observer* observer) const override;
  // Removes every entry of `observer` from both lists; nothing when it is not attached.
  void detach(Observer* observer) const override;
  void notify() const override;

  [[nodiscard]] NotifyDisabler disableNotifies();
  // False while a `NotifyDisabler` of this subject lives.
  bool notifiesEnabled() const;

  // How a model object reports one change, `self` being its weak pointer to itself (such as
  // `weak_from_this()`): nothing while notifications are disabled; while an `UpdateCollector`
  // collection is open on this thread, hands the object to the collector (throwing
  // `std::bad_weak_ptr` when no shared pointer owns it); otherwise the object's own `notify`,
  // which tells the observers (a `notify` must therefore never report). When the collector
  // has no memory left to keep the object, the change is notified at once instead: a change
  // is never left unreported.
  // The one way a model object reports a change: each class binds it to itself once, in a
  // `reportChange()` of its own that ends every change it makes (and that the forwarding
  // classes call). `notify` is only ever the telling: the collector calls it when a collection
  // ends, and observers that pass news on call it. scripts/check_reporting.sh holds the tree
  // to this.
  void reportChange(std::weak_ptr<Observable const> const& self) const;
  // The report of a change of an object that no shared pointer owns as itself (an attribute,
  // a key of extra data): nothing while notifications are disabled, otherwise `notify` at
  // once, also while an update collection is open, which could not keep the object alive.
  void reportChange() const;

  // The delivery used by the flush of the notification delay: nothing while notifications are
  // disabled; the immediate observers when `includeImmediate`; then the delayed observers,
  // deferred again if a delay is active. `updated` holds the observers already updated.
  void notifyObservers(bool includeImmediate, detail::ObserverSet& updated) const;

 private:
  friend class NotifyDelay;           // keeps the subject's place among the pending subjects
  friend class ObservableForwarding;  // reports the changes of the object that holds it

  // The first step of `reportChange`: true when the change needs no notification now, because
  // notifications are disabled or `self` went to the open update collection; false when the
  // object must notify.
  bool defersReport(std::weak_ptr<Observable const> const& self) const;
  // The collector's part of it: true when an update collection is open on this thread and
  // took `self`.
  static bool collects(std::weak_ptr<Observable const> const& self);

  // Adds `observer` to `list` (made when absent) and makes room for one more observer in
  // a notification; nothing changes when that fails.
  void add(std::unique_ptr<detail::ObserverList>& list, Observer* observer) const;

  // Both lists are made on first attach; a subject nobody watches holds none.
  mutable std::unique_ptr<detail::ObserverList> delayed_;
  mutable std::unique_ptr<detail::ObserverList> immediate_;
  // Room for the observers of a notification past the first sixteen; made only for a subject
  // with more observers than that.
  mutable std::unique_ptr<detail::ObserverTable> spare_;
  int disableCount_ = 0;
};

}  // namespace Orvanta
