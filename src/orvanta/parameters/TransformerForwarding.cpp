/*
 * Passes each transformer operation to whatever `forwardedTransformer()` returns, asked anew on
 * every call, so no pointer to the target is kept here. The inherited non-const accessors and the
 * parameter listing reach the same target, because they call the accessors overridden here.
 */
#include "orvanta/parameters/TransformerForwarding.h"

namespace Orvanta {

// `forwardedTransformer()` is still pure while this constructor runs, so no forwarded operation
// may be called from it.
TransformerForwarding::TransformerForwarding() = default;

// Copies nothing of the target: the copy answers through its own `forwardedTransformer()`. A
// concrete derived class initializes the virtual base `Transformer` itself.
TransformerForwarding::TransformerForwarding(TransformerForwarding const& other)
    : Transformer(other) {}

TransformerForwarding::~TransformerForwarding() = default;

std::shared_ptr<VectorParam const> TransformerForwarding::translation() const {
  return forwardedTransformer().translation();
}

std::shared_ptr<VectorParam const> TransformerForwarding::rotation() const {
  return forwardedTransformer().rotation();
}

std::shared_ptr<VectorParam const> TransformerForwarding::shear() const {
  return forwardedTransformer().shear();
}

std::shared_ptr<VectorParam const> TransformerForwarding::scale() const {
  return forwardedTransformer().scale();
}

std::shared_ptr<VectorParam const> TransformerForwarding::anchor() const {
  return forwardedTransformer().anchor();
}

TransformMatrix TransformerForwarding::calcTransformAtTime(Parametric const* parametric,
                                                           SafeRational time) const {
  return forwardedTransformer().calcTransformAtTime(parametric, time);
}

TransformMatrix TransformerForwarding::calcTransformAtTimeWithScale(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> scale) const {
  // `scale` is a view, so the caller's three numbers must stay valid until the target returns.
  return forwardedTransformer().calcTransformAtTimeWithScale(parametric, time, scale);
}

TransformMatrix TransformerForwarding::calcTransformAtTimeWithTranslation(
    Parametric const* parametric, OrvTime time, std::span<double const, 3> translation) const {
  return forwardedTransformer().calcTransformAtTimeWithTranslation(parametric, time, translation);
}

void TransformerForwarding::genXMLForTransformer(XMLOptions& options, int indentation) const {
  forwardedTransformer().genXMLForTransformer(options, indentation);
}

}  // namespace Orvanta
