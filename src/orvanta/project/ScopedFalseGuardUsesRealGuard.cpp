/*
 * Sets one static flag when an object is made and clears it when the object ends, whatever it held
 * before.
 */
#include "orvanta/project/ScopedFalseGuardUsesRealGuard.h"

#include "orvanta/project/detail/GuardSwitches.h"

namespace Orvanta {

ScopedFalseGuardUsesRealGuard::ScopedFalseGuardUsesRealGuard() {
  detail::GuardSwitches::falseGuardUsesRealGuard = true;
}

ScopedFalseGuardUsesRealGuard::~ScopedFalseGuardUsesRealGuard() {
  detail::GuardSwitches::falseGuardUsesRealGuard = false;
}

}  // namespace Orvanta
