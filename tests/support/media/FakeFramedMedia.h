#pragma once

#include <memory>
#include <span>

#include "orvanta/effects/functions/FramedMedia.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/parameters/VectorParam.h"
#include "support/parameters/FakeParametric.h"

namespace Orvanta::testing {

// A media picture for the functions that move a media across the frame, without a media: a
// fixed width and height, a transformer of its own (the identity until its groups are
// keyframed) and a geometry crop of four dimensions, 0 at time 0. Its parameter times are
// its parametric times (see `FakeParametric`); its groups and crop consult it as their owner.
//
//   auto media = std::make_shared<FakeFramedMedia>(project, 200, 100);
//   media->nonConstRotation()->at(2)->setKeyFrameValue(0, std::numbers::pi / 2);
class FakeFramedMedia : public FakeParametric, public FramedMedia {
 public:
  FakeFramedMedia(std::weak_ptr<ThreadSafe const> project, float width, float height);
  ~FakeFramedMedia() override;

  std::shared_ptr<VectorParam> const& crop() { return crop_; }

  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  TransformMatrix transformAtTime(SafeRational time) const override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  Parametric const& parametric() const override;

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

 private:
  float width_;
  float height_;
  TransformerImpl transformer_;
  std::shared_ptr<VectorParam> crop_;
};

}  // namespace Orvanta::testing
