#pragma once

#include <memory>
#include <vector>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/InterpolatingParam.h"

namespace Orvanta {

// The blur effect: an `Effect` named "Blur" with two keyframed float parameters, "intensity"
// and "foo", blended between keyframes by their interpolaters (linear until told otherwise).
// Neither parameter has a keyframe when the effect is made, nor a default, minimum or
// maximum; neither consults an owner's time scalar.
//
// Written as the element "Blur" with the effect's range attribute and body, the parameters in
// the order intensity, foo:
//
//   <Blur id="1"  >
//    <Parameters>
//     <InterpolatingParam id="2"  >...</InterpolatingParam>
//     <InterpolatingParam id="3"  >...</InterpolatingParam>
//    </Parameters>
//   </Blur>
class ORVANTA_EXPORT Blur : public Effect {
 public:
  explicit Blur(std::weak_ptr<ThreadSafe const> projectMutex);
  ~Blur() override;

  // A copy made under the project's read lock: the name, range and metadata, and clones of
  // both parameters (their keyframes copied, their interpolaters shared); no parent, no time
  // converter, no observers and no edge modifications.
  [[nodiscard]] Blur* clone() const override;

  std::shared_ptr<InterpolatingParam<float>> intensity() const { return intensity_; }
  std::shared_ptr<InterpolatingParam<float>> foo() const { return foo_; }

  // foo, then intensity; holds the project's read lock while it lives.
  std::unique_ptr<ParameterVector> parameterVector() const override;
  // intensity, then foo.
  std::vector<ParameterInterface const*> parameterList() const override;
  // Exactly 1.
  SafeRational rationalScalar() const override;

  void xmlName(XMLOptions& options) const override;

 private:
  Blur(Blur const& other);

  std::shared_ptr<InterpolatingParam<float>> intensity_;
  std::shared_ptr<InterpolatingParam<float>> foo_;
};

}  // namespace Orvanta
