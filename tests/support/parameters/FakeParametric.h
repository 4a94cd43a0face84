#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta::testing {

// A parametric object with the parameters a test gives it and simple, adjustable clocks:
//   parametric time = (global time - globalOffset) * scale,
//   parameter time  = parametric time * parameterScale + parameterOffset (for every
//                     parameter),
// clipping holds parametric times below 0 at 0, and the time scalar is `scale`. Its
// `doubleParametricTransform` is `transform` when set. Defaults: offsets 0, scales 1. It is
// never written itself. The parametric fakes that stand in for more (`FakeTimedParametric`)
// build on it.
//
//   auto object = std::make_shared<FakeParametric>(project, FakeParametric::Parameters{p});
//   object->globalOffset = SafeRational(10);
class FakeParametric : public Parametric {
 public:
  using Parameters = std::vector<std::shared_ptr<ParameterInterface const>>;
  using Transform = std::function<double(double value, SafeRational time)>;

  explicit FakeParametric(std::weak_ptr<ThreadSafe const> project, Parameters parameters = {});

  int numParameters() const override;
  // The project it was given.
  std::weak_ptr<ThreadSafe const> const& parametricProjectMutex() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;
  double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                   SafeRational time) const override;
  SafeRational rationalScalar() const override;
  // Never written: 0.
  unsigned int xmlIdent(XMLOptions& options) const override;

  Parameters parameters;
  SafeRational globalOffset{0};
  SafeRational scale{1};
  SafeRational parameterScale{1};
  RationalTime parameterOffset{0};
  Transform transform;

 private:
  std::weak_ptr<ThreadSafe const> project_;
};

}  // namespace Orvanta::testing
