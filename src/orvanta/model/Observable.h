#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Observer;

// What observers can watch. All operations are const: observers may watch const model
// objects, whose observer lists are logically mutable. `Subject` is the implementation.
class ORVANTA_EXPORT Observable {
 public:
  virtual ~Observable();

  // Attaches an observer whose updates wait for the end of the outermost `NotifyDelay`.
  virtual void attach(Observer* observer) const = 0;
  // Attaches an observer that is always updated at once.
  virtual void attachWithoutNotifyDelay(Observer* observer) const = 0;
  virtual void detach(Observer* observer) const = 0;
  // Tells the observers that the object changed.
  virtual void notify() const = 0;
};

}  // namespace Orvanta
