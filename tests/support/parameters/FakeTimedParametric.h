#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/model/ThreadSafe.h"
#include "support/parameters/FakeParametric.h"

namespace Orvanta::testing {

// A parametric object placed in time, standing in for a media or an effect where a test needs
// only its parameters, its duration and its time conversions:
//   - it starts at 0 and lasts `duration()` (settable);
//   - its parameters are those added, in order (an empty entry is kept as given);
//   - parameter time is parametric time × scale (1 unless set), global and parametric time
//     are the same (clipping holds times below 0 at 0), and its time scalar is 1.
//
//   auto project = std::make_shared<FakeProject>();
//   FakeTimedParametric holder(project, 100);
//   holder.addParameter(opacity);
class FakeTimedParametric : public Temporal, public FakeParametric {
 public:
  FakeTimedParametric(std::weak_ptr<ThreadSafe const> project, OrvTime duration);

  void setDuration(OrvTime duration) { duration_ = duration; }
  void setScale(SafeRational scale) { parameterScale = scale; }
  void addParameter(std::shared_ptr<ParameterInterface const> parameter);

  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;

 private:
  OrvTime duration_;
};

}  // namespace Orvanta::testing
