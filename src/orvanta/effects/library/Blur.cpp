/*
 * Builds, copies and lists an effect made of two shared float parameters. Copying goes through
 * clone(), which holds the read lock around the private copy constructor.
 */
#include "orvanta/effects/library/Blur.h"

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

Blur::Blur(std::weak_ptr<ThreadSafe const> projectMutex)
    : Effect("Blur", projectMutex),
      intensity_(std::make_shared<InterpolatingParam<float>>(projectMutex, "intensity", nullptr)),
      foo_(std::make_shared<InterpolatingParam<float>>(projectMutex, "foo", nullptr)) {}

Blur::Blur(Blur const& other)
    : Effect(other), intensity_(other.intensity_->clone()), foo_(other.foo_->clone()) {}

Blur::~Blur() = default;

Blur* Blur::clone() const {
  // Held until the copy is complete, so that both parameters are cloned from one state of the
  // project.
  ProjectReadLock lock(projectMutex());
  return new Blur(*this);
}

std::unique_ptr<Parametric::ParameterVector> Blur::parameterVector() const {
  auto parameters = std::make_unique<ParameterVector>(projectMutex());
  // The reverse of the order in parameterList(), so an index into one does not fit the other.
  parameters->push_back(foo_);
  parameters->push_back(intensity_);
  return parameters;
}

std::vector<ParameterInterface const*> Blur::parameterList() const {
  return {intensity_.get(), foo_.get()};
}

SafeRational Blur::rationalScalar() const {
  return SafeRational(1);
}

void Blur::xmlName(XMLOptions& options) const {
  options.writeName("Blur");
}

}  // namespace Orvanta
