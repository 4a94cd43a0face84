/*
 * A minimal effect that hands out the parameters it was built with, either in a fresh vector made
 * with the project's mutex or as a list of raw pointers.
 */
#include "support/parameters/FakeEffect.h"

#include <utility>

namespace Orvanta::testing {

FakeEffect::FakeEffect(std::string name, std::weak_ptr<ThreadSafe const> project,
                       std::vector<std::shared_ptr<ParameterInterface const>> parameters)
    : Effect(std::move(name), std::move(project)), parameters_(std::move(parameters)) {}

FakeEffect::FakeEffect(FakeEffect const& other) = default;

FakeEffect* FakeEffect::clone() const {
  return new FakeEffect(*this);
}

std::unique_ptr<Parametric::ParameterVector> FakeEffect::parameterVector() const {
  auto vector = std::make_unique<ParameterVector>(projectMutex());
  vector->assign(parameters_.begin(), parameters_.end());
  return vector;
}

std::vector<ParameterInterface const*> FakeEffect::parameterList() const {
  std::vector<ParameterInterface const*> list;
  list.reserve(parameters_.size());
  for (auto const& parameter : parameters_) {
    // The list owns nothing: a pointer stays valid only while this effect or another holder keeps
    // the parameter alive. A null entry stays null in the list.
    list.push_back(parameter.get());
  }
  return list;
}

SafeRational FakeEffect::rationalScalar() const {
  return SafeRational(1);
}

}  // namespace Orvanta::testing
