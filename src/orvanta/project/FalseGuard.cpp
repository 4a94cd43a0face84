/*
 * Reads the switch anew on each check; while it is off, `check` returns without looking at its
 * arguments, so even null ones pass.
 */
#include "orvanta/project/FalseGuard.h"

#include <utility>

#include "orvanta/project/SourceBin.h"
#include "orvanta/project/detail/GuardSwitches.h"

namespace Orvanta {

void FalseGuard::check(std::shared_ptr<SourceBin const> sourceBin,
                       std::shared_ptr<Media const> media) const {
  if (detail::GuardSwitches::falseGuardUsesRealGuard) {
    realGuard_.check(std::move(sourceBin), std::move(media));
  }
}

}  // namespace Orvanta
