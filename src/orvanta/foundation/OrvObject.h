#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Root of the library's model objects and of its small geometric and colour values.
// It gives them a virtual destructor and a virtual, overridable description.
class ORVANTA_EXPORT OrvObject {
 public:
  OrvObject() = default;
  OrvObject(OrvObject const&) = default;
  OrvObject& operator=(OrvObject const&) = default;
  virtual ~OrvObject();

  // A human-readable description; empty unless a subclass overrides it.
  virtual std::string description() const;
};

}  // namespace Orvanta
