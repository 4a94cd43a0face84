#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/TransformerForwarding.h"

namespace Orvanta {

class VectorParam;
template <typename T>
class InterpolatingParam;

// The picture of a media that shows another visual media's (a unified media shows its visual
// half's), written once: the transform (`TransformerForwarding`), the crops and their
// rectangles, the opacity, the screen metadata, the visual media range, the toc, the quiz and
// the ident each go to `forwardedVisualMedia()` with the same arguments and return its answer;
// a const operation asks the forwarded media's const form. It takes no lock of its own: the
// forwarded media locks as it says.
//
// `VisualMedia` is a virtual base here and in the clips that name it (`AbstractUnifiedMedia`),
// so this class supplies it beside them:
//
//   class UnifiedMedia : public AbstractUnifiedMedia, public VisualMediaForwarding, ...
//
// What the holder answers itself (its size, its parametric object) it declares and defines in
// its own class.
class ORVANTA_EXPORT VisualMediaForwarding : public virtual VisualMedia,
                                             public TransformerForwarding {
 public:
  ~VisualMediaForwarding() override;

  TransformMatrix transformAtTime(SafeRational time) const override;
  Rect<double> sourceCropRectAtTime(OrvTime time) const override;
  Rect<double> sourceCropRectAtTime(OrvTime time, TransformMatrix const& matrix) const override;
  Rect<double> geometryCropRectAtTime(SafeRational time) const override;
  Rect<double> geometryCropRectAtTime(SafeRational time,
                                      TransformMatrix const& matrix) const override;
  std::shared_ptr<VectorParam const> sourceCropParam() const override;
  std::shared_ptr<VectorParam> sourceCropParam() override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  std::shared_ptr<VectorParam> geometryCropParam() override;
  std::shared_ptr<InterpolatingParam<double> const> opacity() const override;
  std::shared_ptr<InterpolatingParam<double>> opacity() override;
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() override;
  std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const override;
  Range<double> visualMediaRange() const override;
  std::shared_ptr<Parameter<std::string> const> toc() const override;
  std::shared_ptr<Parameter<std::string>> toc() override;
  std::shared_ptr<Parameter<std::string> const> quiz() const override;
  std::shared_ptr<Parameter<std::string>> quiz() override;
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

 protected:
  VisualMediaForwarding();
  VisualMediaForwarding(VisualMediaForwarding const& other);
  VisualMediaForwarding& operator=(VisualMediaForwarding const&) = delete;

  // The media that answers, alive as long as the holder.
  virtual VisualMedia& forwardedVisualMedia() const = 0;
  // The forwarded media, as a transformer.
  Transformer const& forwardedTransformer() const final;
};

}  // namespace Orvanta
