#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/UnsignedRational.h"

namespace Orvanta {

// What tells a project's edit rate: the number of `OrvTime` units per second in which the
// project counts time. The project implements it; sources convert their files' track ranges
// to it, and screen-recording metadata hands it to its loaders.
class ORVANTA_EXPORT ProjectEditRate {
 public:
  virtual ~ProjectEditRate();
  // The project's edit rate; never 0 for a live project.
  virtual UnsignedRational editRate() const = 0;
};

}  // namespace Orvanta
