#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"

namespace Orvanta {

// The frame that visual media are composed into, as the edge-modification functions that move
// a media across it (the mixer slides) read it: its width and height attributes. The timeline
// is one; a function's `AuxEdgeModInfo` names it by weak pointer.
class ORVANTA_EXPORT CompositionFrame {
 public:
  virtual ~CompositionFrame();

  // The attributes holding the frame's width and height, shared with the caller, fetched
  // under the project's read lock.
  virtual std::shared_ptr<Attribute<float> const> attributeWidth() const = 0;
  virtual std::shared_ptr<Attribute<float> const> attributeHeight() const = 0;
};

}  // namespace Orvanta
