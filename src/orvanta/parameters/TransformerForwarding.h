#pragma once

#include <memory>
#include <span>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/parameters/Transformer.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

class Parametric;
class XMLOptions;

// The `Transformer` side of an object whose transform groups another transformer holds (a
// visual media or a group its own `TransformerImpl`, a unified media its visual half), written
// once: every operation goes to `forwardedTransformer()` with the same arguments and returns its
// answer. It takes no lock of its own; the transformer answering locks as it says.
//
// `Transformer` is a virtual base here and in the interfaces that name it (`FramedMedia`), so
// this class supplies it beside them:
//
//   class VisualMediaImpl : public VisualMedia, ..., public TransformerForwarding
//
// A holder that answers one operation otherwise (a group writes no transformer block of its
// own) overrides it again.
class ORVANTA_EXPORT TransformerForwarding : public virtual Transformer {
 public:
  ~TransformerForwarding() override;

  std::shared_ptr<VectorParam const> translation() const override;
  std::shared_ptr<VectorParam const> rotation() const override;
  std::shared_ptr<VectorParam const> shear() const override;
  std::shared_ptr<VectorParam const> scale() const override;
  std::shared_ptr<VectorParam const> anchor() const override;
  TransformMatrix calcTransformAtTime(Parametric const* parametric,
                                      SafeRational time) const override;
  TransformMatrix calcTransformAtTimeWithScale(Parametric const* parametric, OrvTime time,
                                               std::span<double const, 3> scale) const override;
  TransformMatrix calcTransformAtTimeWithTranslation(
      Parametric const* parametric, OrvTime time,
      std::span<double const, 3> translation) const override;
  void genXMLForTransformer(XMLOptions& options, int indentation) const override;

 protected:
  TransformerForwarding();
  TransformerForwarding(TransformerForwarding const& other);
  TransformerForwarding& operator=(TransformerForwarding const&) = delete;

  // The transformer that answers, alive as long as the holder.
  virtual Transformer const& forwardedTransformer() const = 0;
};

}  // namespace Orvanta
