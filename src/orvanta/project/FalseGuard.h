#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/project/RealGuard.h"

namespace Orvanta {

// The add-media guard of a test runner: it accepts every media, except while a
// `ScopedFalseGuardUsesRealGuard` is alive, when it checks through a `RealGuard` of its own.
class ORVANTA_EXPORT FalseGuard : public AddMediaGuard {
 public:
  void check(std::shared_ptr<SourceBin const> sourceBin,
             std::shared_ptr<Media const> media) const override;

 private:
  RealGuard realGuard_;
};

}  // namespace Orvanta
