#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// While one lives, a `FalseGuard` checks for real. The switch is a plain flag, not a count:
// the end of an inner scope switches the check off although an outer one is still alive.
class ORVANTA_EXPORT ScopedFalseGuardUsesRealGuard {
 public:
  ScopedFalseGuardUsesRealGuard();
  ~ScopedFalseGuardUsesRealGuard();

  ScopedFalseGuardUsesRealGuard(ScopedFalseGuardUsesRealGuard const&) = delete;
  ScopedFalseGuardUsesRealGuard& operator=(ScopedFalseGuardUsesRealGuard const&) = delete;
};

}  // namespace Orvanta
