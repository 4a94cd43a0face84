#pragma once

#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/Scalable.h"

namespace Orvanta::testing {

// A scalable owner whose time scalar is fixed at construction:
//
//   FixedScalar const owner(2);
//   auto const parameter = std::make_shared<LeftParameter<int>>(project, "level", &owner);
class FixedScalar : public Scalable {
 public:
  explicit FixedScalar(SafeRational scalar) : scalar_(scalar) {}
  SafeRational rationalScalar() const override { return scalar_; }

 private:
  SafeRational scalar_;
};

}  // namespace Orvanta::testing
