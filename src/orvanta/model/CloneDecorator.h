#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Told whenever an object it is attached to (through `DecoratedCloneable<T>`) has been cloned
// and the copy is owned by a shared pointer: lets the host carry its own state over to copies
// of a media. Implemented by the host.
template <typename T>
class ORVANTA_EXPORT CloneDecorator {
 public:
  virtual ~CloneDecorator() = default;

  // `original` was cloned into `copy`. The copy starts without decorator; attach this one (or
  // another) to it here to be told of its clones too.
  virtual void decorateClone(T const& original, std::shared_ptr<T> const& copy) const = 0;
};

}  // namespace Orvanta
