/*
 * Builds mutable access and the flat parameter list on the five virtual accessors, so a derived
 * class that makes or forwards its groups serves both without further code.
 */
#include "orvanta/parameters/Transformer.h"

#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

Transformer::~Transformer() = default;

// The cast shares ownership with the const pointer, so an edit through the result reaches the
// group itself.
std::shared_ptr<VectorParam> Transformer::nonConstTranslation() {
  return std::const_pointer_cast<VectorParam>(translation());
}

std::shared_ptr<VectorParam> Transformer::nonConstRotation() {
  return std::const_pointer_cast<VectorParam>(rotation());
}

std::shared_ptr<VectorParam> Transformer::nonConstShear() {
  return std::const_pointer_cast<VectorParam>(shear());
}

std::shared_ptr<VectorParam> Transformer::nonConstScale() {
  return std::const_pointer_cast<VectorParam>(scale());
}

std::shared_ptr<VectorParam> Transformer::nonConstAnchor() {
  return std::const_pointer_cast<VectorParam>(anchor());
}

// Asking a `TransformerImpl` for its groups makes those still unmade, so all five exist after this
// call.
void Transformer::addTransformerParametersToParameters(
    Transformer const* transformer,
    MTVector<std::shared_ptr<ParameterInterface const>>* parameters) {
  Parametric::addVectorParamToParameters(transformer->translation(), parameters);
  Parametric::addVectorParamToParameters(transformer->rotation(), parameters);
  Parametric::addVectorParamToParameters(transformer->shear(), parameters);
  Parametric::addVectorParamToParameters(transformer->scale(), parameters);
  Parametric::addVectorParamToParameters(transformer->anchor(), parameters);
}

}  // namespace Orvanta
