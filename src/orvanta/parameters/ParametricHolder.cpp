/*
 * Hides the kind of owning pointer behind `holderable_`, which each constructor fills, so reading
 * and copying call through it without a null check.
 */
#include "orvanta/parameters/ParametricHolder.h"

namespace Orvanta {

ParametricHolder::ParametricHolder() : ParametricHolder(std::shared_ptr<Parametric const>()) {}

ParametricHolder::ParametricHolder(std::shared_ptr<Parametric const> parametric)
    : holderable_(std::make_unique<ParametricHolderImpl<std::shared_ptr<Parametric const>>>(
          std::move(parametric))) {}

// `clone()` hands over a raw pointer that the caller owns, and `holderable_` adopts it at once.
ParametricHolder::ParametricHolder(ParametricHolder const& other)
    : holderable_(other.holderable_->clone()) {}

ParametricHolder& ParametricHolder::operator=(ParametricHolder const& other) {
  ParametricHolder copy(other);
  // `copy` now has the former implementation and releases it on return.
  swap(copy);
  return *this;
}

ParametricHolder::~ParametricHolder() = default;

void ParametricHolder::swap(ParametricHolder& other) noexcept {
  holderable_.swap(other.holderable_);
}

Parametric const* ParametricHolder::get() const {
  return holderable_->get();
}

}  // namespace Orvanta
