#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Watches `Observable`s. An update carries no payload: the observer reads what it needs.
//
// The base destructor detaches the observer from every subject whose delayed notification is
// pending, so a dying observer is never updated by a flush. It does not detach from other
// subjects: a concrete observer detaches from the subjects it watches in its own destructor.
class ORVANTA_EXPORT Observer {
 public:
  Observer() = default;
  Observer(Observer const&) = default;
  Observer& operator=(Observer const&) = default;
  virtual ~Observer();

  virtual void observerUpdate() = 0;
};

}  // namespace Orvanta
