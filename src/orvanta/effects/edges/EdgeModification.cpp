/*
 * Pairs a shared parameter with a privately owned function. Evaluation reads the parameter at a
 * time and passes that value through the function. Copying clones the function, so the source must
 * still hold one, which a moved-from source does not.
 */
#include "orvanta/effects/edges/EdgeModification.h"

#include <utility>

#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/parameters/Parameter.h"

namespace Orvanta {

// Without a parameter, execute throws until another modification that has one is assigned to this
// one.
EdgeModification::EdgeModification() : func_(std::make_unique<FadeInFunc>()) {}

EdgeModification::EdgeModification(std::shared_ptr<Parameter<double> const> parameter,
                                   EdgeModFunc const& func)
    : parameter_(std::move(parameter)), func_(func.clone()) {}

EdgeModification::EdgeModification(EdgeModification const& other)
    : parameter_(other.parameter_), func_(other.func_->clone()) {}

EdgeModification& EdgeModification::operator=(EdgeModification const& other) {
  if (this != &other) {
    std::unique_ptr<EdgeModFunc> func(other.func_->clone());
    parameter_ = other.parameter_;
    func_ = std::move(func);
  }
  return *this;
}

EdgeModification::EdgeModification(EdgeModification&& other) noexcept = default;

// Swapping hands this object's old contents to the source, which releases them later; moving onto
// itself changes nothing.
EdgeModification& EdgeModification::operator=(EdgeModification&& other) noexcept {
  parameter_.swap(other.parameter_);
  func_.swap(other.func_);
  return *this;
}

EdgeModification::~EdgeModification() = default;

double EdgeModification::execute(SafeRational progress, RationalTime time) const {
  if (parameter_ == nullptr) {
    throw OrvantaException("trying to execute an edge mod with a null parameter");
  }
  return func_->execute(progress, parameter_->valueAtTime(time));
}

}  // namespace Orvanta
