#include "orvanta/project/AddMediaGuard.h"

#include "orvanta/project/FalseGuard.h"
#include "orvanta/project/RealGuard.h"
#include "orvanta/project/detail/GuardSwitches.h"

namespace Orvanta {

AddMediaGuard::~AddMediaGuard() = default;

AddMediaGuard* AddMediaGuard::instance() {
  // Made once, never destroyed: the guard lives until the library is unloaded.
  static AddMediaGuard* const guard = detail::GuardSwitches::isTestRunner
                                          ? static_cast<AddMediaGuard*>(new FalseGuard())
                                          : new RealGuard();
  return guard;
}

void AddMediaGuard::setIsTestRunner(bool isTestRunner) {
  detail::GuardSwitches::isTestRunner = isTestRunner;
}

}  // namespace Orvanta
