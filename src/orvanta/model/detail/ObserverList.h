#pragma once

#include <cstddef>
#include <vector>

#include "orvanta/model/detail/PendingEntry.h"

namespace Orvanta {
class Observer;
}  // namespace Orvanta

namespace Orvanta::detail {

class ObserverSet;

// One of a subject's two observer lists: observers in attach order (duplicates allowed), and
// the detaches asked for while a pass over the list runs, applied when the outermost pass
// ends. Passes nest when an observer's update notifies the same subject again.
//
// Room for a detach during a pass is made when an observer is added, so a detach (as a dying
// observer does) never allocates.
class ObserverList {
 public:
  // Appends `observer`; nothing changes when that fails.
  void add(Observer* observer);
  bool contains(Observer* observer) const;
  // Removes every entry of `observer`; during a pass, records it and leaves the entries until
  // the outermost pass ends (the running passes skip it meanwhile).
  void detach(Observer* observer);
  std::size_t size() const;
  bool empty() const;

  // One pass: updates each observer in order that is not among the pending detaches and not
  // yet in `updated`, then records it there. Observers appended during the pass are reached.
  // Room in `updated` for every observer of the list is made before the first update (and
  // after an update that appended more), so the pass fails, if at all, before it updates
  // anyone. Returns false when the owning subject was destroyed during the pass; the list
  // then frees itself when the outermost pass ends. An exception from an update ends the pass
  // (pending detaches are still applied when the outermost pass ends) and propagates.
  bool notifyAll(ObserverSet& updated);

  // Called by the owning subject's destructor. Returns true when the list can be deleted now;
  // false during a pass, which then stops and deletes the list itself.
  bool abandon();

  // The owning subject's entry in the delay's pending subjects (delayed lists only).
  PendingEntry pending;

 private:
  bool isPendingDetach(Observer* observer) const;
  void endPass();
  void removeAll(Observer* observer);

  std::vector<Observer*> observers_;
  std::vector<Observer*> pendingDetaches_;  // distinct; capacity kept up with `observers_`
  int passes_ = 0;                          // nesting depth of running passes
  bool abandoned_ = false;
};

}  // namespace Orvanta::detail
