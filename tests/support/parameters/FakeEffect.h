#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/effects/model/Effect.h"

namespace Orvanta::testing {

// The smallest concrete effect, written as "Effect": its parameters are those given, listed
// in the given order by both parameterVector() and parameterList(); its time scalar is 1.
// Copies share the parameters.
class FakeEffect : public Effect {
 public:
  FakeEffect(std::string name, std::weak_ptr<ThreadSafe const> project,
             std::vector<std::shared_ptr<ParameterInterface const>> parameters = {});

  [[nodiscard]] FakeEffect* clone() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  std::vector<ParameterInterface const*> parameterList() const override;
  SafeRational rationalScalar() const override;

 private:
  FakeEffect(FakeEffect const& other);

  std::vector<std::shared_ptr<ParameterInterface const>> parameters_;
};

}  // namespace Orvanta::testing
