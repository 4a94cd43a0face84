#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Observable.h"
#include "orvanta/model/Subject.h"

namespace Orvanta {

class Observer;

// The `Observable` side of a model object that keeps its observers in a `Subject` of its own
// (a media, a track, a mixer, a parameter), written once: attaching and detaching go to that
// subject, `notify` tells its observers now, and the holder's changes report through
// `reportChange`. `Observable` is a virtual base here and in the interfaces that name it
// (`SubTimeline`, `ParameterInterface`), so this class supplies it beside them; the holder binds
// the report to itself once, in the `reportChange()` that ends each of its changes:
//
//   class Track : public SubTimeline, ..., public ObservableForwarding { ... };
//   void Track::reportChange() const { ObservableForwarding::reportChange(weak_from_this()); }
//
// The subject is made with the first observer, so that a holder nobody watches keeps a pointer
// and a count instead (attaching may throw `std::bad_alloc`, changing nothing). A copy starts
// with no observers and with notifications enabled: observers belong to the object, not to its
// value. No lock, as `Subject` says.
class ORVANTA_EXPORT ObservableForwarding : public virtual Observable {
 public:
  ObservableForwarding& operator=(ObservableForwarding const&) = delete;
  ~ObservableForwarding() override;

  void attach(Observer* observer) const override;
  void attachWithoutNotifyDelay(Observer* observer) const override;
  void detach(Observer* observer) const override;
  // Tells the observers now (`Subject::notify`: through an open notification delay, nothing
  // while notifications are disabled), whether or not an update collection is open. A holder
  // may override it to pass the news on elsewhere; its reports then end there too.
  void notify() const override;

 protected:
  ObservableForwarding();
  ObservableForwarding(ObservableForwarding const& other);

  // The report of one change of the holder, `self` being its weak pointer to itself, as
  // `Subject::reportChange` makes it: nothing while muted, `self` handed to an open update
  // collection, or else the holder's own `notify`.
  void reportChange(std::weak_ptr<Observable const> const& self) const;
  // The report of one change of a holder that no shared pointer owns as itself (an
  // intrusively counted vector node): nothing while notifications are disabled, otherwise the
  // holder's own `notify` at once, also while an update collection is open, which could not
  // keep the holder alive.
  void reportChange() const;

  // Mutes the holder while the result (or a copy of it) lives, as `Subject::disableNotifies`
  // does: its changes are neither told nor remembered. For a holder that completes a copy
  // nobody watches yet, or that makes a change of many steps reported as one.
  [[nodiscard]] Subject::NotifyDisabler disableNotifies();

 private:
  // The subject, made when absent.
  Subject& madeSubject() const;
  bool notifiesEnabled() const;

  // Made with the first observer.
  mutable std::unique_ptr<Subject> subject_;
  // The disable count of the holder while it has no subject; once it has one, new counts are
  // the subject's, so that a delayed notification the subject queued is dropped as well.
  int disableCount_ = 0;
};

}  // namespace Orvanta
