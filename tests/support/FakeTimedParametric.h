#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/Temporal.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta::testing {

// A parametric object placed in time, standing in for a media or an effect where a test needs
// only its parameters, its duration and its time conversions:
//   - it starts at 0 and lasts `duration()` (settable);
//   - its parameters are those added, in order (an empty entry is kept as given);
//   - parameter time is parametric time × scale (1 unless set), global and parametric time
//     are the same, and its time scalar is 1.
//
//   auto project = std::make_shared<FakeProject>();
//   FakeTimedParametric holder(project, 100);
//   holder.addParameter(opacity);
class FakeTimedParametric : public Temporal, public Parametric {
 public:
  FakeTimedParametric(std::weak_ptr<ThreadSafe const> project, OrvTime duration);

  void setDuration(OrvTime duration) { duration_ = duration; }
  void setScale(SafeRational scale) { scale_ = scale; }
  void addParameter(std::shared_ptr<ParameterInterface const> parameter);

  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;

  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter,
                               SafeRational const& time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational const& time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational const& time) const override;
  SafeRational rationalScalar() const override;

  // 0: the fake is never written itself.
  unsigned int xmlIdent(XMLOptions& options) const override;

 private:
  std::weak_ptr<ThreadSafe const> project_;
  OrvTime duration_;
  SafeRational scale_ = 1;
  std::vector<std::shared_ptr<ParameterInterface const>> parameters_;
};

}  // namespace Orvanta::testing
