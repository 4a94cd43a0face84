/*
 * Holds the guard's switches, constant-initialised to false before dynamic initialisation.
 */
#include "orvanta/project/detail/GuardSwitches.h"

namespace Orvanta::detail {

bool GuardSwitches::isTestRunner = false;
bool GuardSwitches::falseGuardUsesRealGuard = false;

}  // namespace Orvanta::detail
