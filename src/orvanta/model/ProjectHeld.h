#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ProjectBound;

// A model object that another object may hold only while it belongs to the holder's project,
// with everything it holds in turn: the tree of vector nodes a callout draws, the
// screen-recording metadata of a media. An attribute whose value points at one
// (`Attribute<P>`, P a pointer to a class that implements this) asks it, when it is made with a
// value and in `setValue`, before anything changes, and so refuses a value bound elsewhere.
class ORVANTA_EXPORT ProjectHeld {
 public:
  virtual ~ProjectHeld();

  // Returns when `holder` may hold this object; otherwise throws `ProjectBound`'s refusal,
  // naming the object ("vector node doesn't belong to project"). Takes no lock; changes
  // nothing.
  virtual void requireHeldBy(ProjectBound const& holder) const = 0;
};

}  // namespace Orvanta
