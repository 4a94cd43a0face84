#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/components/detail/LazyCaptions.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/TransformerForwarding.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

class CaptionsParameterGenerator;

// The picture and sound parameters a group holds of its own, kept apart from what it does with
// its mixer: the five transform groups (`TransformerForwarding` of an owned `TransformerImpl`, the
// identity at first), a source crop and a geometry crop ("sourceCrop", "geometryCrop", four
// dimensions at 0), an opacity and a volume ("opacity", "volume", 1), the captions (made by the
// generator on first request), a gain (1) and two base-size attributes (0). Each is made with
// the group, keyframed at time 0, and consults the group's time scalar; a copy holds clones
// consulting the copy (the captions only when they were made), and the group lets go of them
// when it dies, so that they may outlive it in other hands.
//
// Beside them a group has no sound format of its own (no sample rate or bit depth, no channel),
// no screen-recording metadata and a size of 0.
//
// Locking: the const `captions`, the const base-size attributes and `transformAtTime` take the
// project's read lock; the stored parameters are handed out without one.
//
// `AudioMedia` and `VisualMedia` are virtual bases here and in `AbstractUnifiedMedia`, so this
// class supplies their parameters beside it.
class ORVANTA_EXPORT GroupParameters : public virtual AudioMedia,
                                       public virtual VisualMedia,
                                       public TransformerForwarding {
 public:
  ~GroupParameters() override;

  // The base width and height, stored and written only. The const forms are read-locked.
  std::shared_ptr<Attribute<float>> baseWidthAttr() { return baseWidth_; }
  std::shared_ptr<Attribute<float>> baseHeightAttr() { return baseHeight_; }
  std::shared_ptr<Attribute<float> const> baseWidthAttr() const;
  std::shared_ptr<Attribute<float> const> baseHeightAttr() const;

  // ---- Sound

  // The captions, made by the generator with this group and its project lock when they do not
  // exist yet; nobody is notified. The const form takes the project's read lock first.
  std::shared_ptr<LeftParameter<CaptionData> const> captions() const override;
  std::shared_ptr<LeftParameter<CaptionData>> captions() override;
  bool hasCaptions() const override;
  // Replaces the generator without reporting; captions already made are kept.
  void setCaptionsParameterGenerator(
      std::shared_ptr<CaptionsParameterGenerator> generator) const override;
  // Empty: a group has no sound format of its own.
  std::shared_ptr<Attribute<unsigned int> const> attributeSampleRate() const override;
  std::shared_ptr<Attribute<unsigned int> const> attributeBitDepth() const override;
  // Empty.
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;
  std::shared_ptr<InterpolatingParam<double> const> volume() const override;
  std::shared_ptr<InterpolatingParam<double>> volume() override;
  std::shared_ptr<Attribute<double> const> gain() const override;
  std::shared_ptr<Attribute<double>> gain() override;

  // ---- Picture

  // The transform at `time` with this group as the parametric object. Read-locked.
  TransformMatrix transformAtTime(SafeRational time) const override;
  std::shared_ptr<VectorParam const> sourceCropParam() const override;
  std::shared_ptr<VectorParam> sourceCropParam() override;
  std::shared_ptr<VectorParam const> geometryCropParam() const override;
  std::shared_ptr<VectorParam> geometryCropParam() override;
  std::shared_ptr<InterpolatingParam<double> const> opacity() const override;
  std::shared_ptr<InterpolatingParam<double>> opacity() override;
  // 0 at every time.
  float width(SafeRational time) const override;
  float height(SafeRational time) const override;
  // Empty: a group has no screen-recording metadata.
  std::shared_ptr<ScreenMetaDataAttribute> screenMetaData() override;
  std::shared_ptr<ScreenMetaDataAttribute const> screenMetaData() const override;

 protected:
  // The number of values of each crop, one per side.
  static constexpr int kCropDimensions = 4;

  // The parameters described above, bound to `projectMutex`.
  explicit GroupParameters(std::weak_ptr<ThreadSafe const> const& projectMutex);
  // Clones of the other's parameters, consulting this group.
  GroupParameters(GroupParameters const& other);
  GroupParameters& operator=(GroupParameters const&) = delete;

  // The owned transformer, which answers the `Transformer` operations.
  Transformer const& forwardedTransformer() const override;

  // For the group's parameter list and XML; no lock.
  std::shared_ptr<VectorParam> const& storedSourceCrop() const { return sourceCrop_; }
  std::shared_ptr<VectorParam> const& storedGeometryCrop() const { return geometryCrop_; }
  std::shared_ptr<InterpolatingParam<double>> const& storedOpacity() const { return opacity_; }
  std::shared_ptr<InterpolatingParam<double>> const& storedVolume() const { return volume_; }
  // The captions when made, empty otherwise; never makes them.
  std::shared_ptr<LeftParameter<CaptionData>> madeCaptions() const;
  Attribute<float> const& baseWidth() const { return *baseWidth_; }
  Attribute<float> const& baseHeight() const { return *baseHeight_; }

 private:
  // Hands `scalable` to every parameter that consults the group's time scalar; lets go of the
  // captions when it is null.
  void setScalableOfParameters(Scalable const* scalable);

  TransformerImpl transformer_;
  std::shared_ptr<VectorParam> sourceCrop_;
  std::shared_ptr<VectorParam> geometryCrop_;
  std::shared_ptr<InterpolatingParam<double>> opacity_;
  std::shared_ptr<InterpolatingParam<double>> volume_;
  std::shared_ptr<Attribute<double>> gain_;
  detail::LazyCaptions captions_;
  std::shared_ptr<Attribute<float>> baseWidth_;
  std::shared_ptr<Attribute<float>> baseHeight_;
};

}  // namespace Orvanta
