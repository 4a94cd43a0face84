#include "orvanta/effects/functions/ContextualEdgeModFunc.h"

namespace Orvanta {

ContextualEdgeModFunc::ContextualEdgeModFunc() = default;

ContextualEdgeModFunc::ContextualEdgeModFunc(AuxEdgeModInfo const& initial)
    : auxInfo_(std::make_unique<AuxEdgeModInfo>(initial)) {}

ContextualEdgeModFunc::ContextualEdgeModFunc(ContextualEdgeModFunc const& other)
    : EdgeModFunc(other),
      auxInfo_(other.auxInfo_ ? std::make_unique<AuxEdgeModInfo>(*other.auxInfo_) : nullptr) {}

ContextualEdgeModFunc::~ContextualEdgeModFunc() = default;

void ContextualEdgeModFunc::setAuxInfo(AuxEdgeModInfo const& info) {
  // Copy first, so that a failed allocation leaves the held context as it was.
  auto copy = std::make_unique<AuxEdgeModInfo>(info);
  auxInfo_.swap(copy);
}

}  // namespace Orvanta
