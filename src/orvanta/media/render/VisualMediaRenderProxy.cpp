/*
 * Serves a media's picture side, transform included, to the renderer. `create` has the media
 * checked and typed, then wraps it in a `VisualProxy`, which forwards each question to it under
 * the project's read lock. The inherited `mediaRange` calls back into `familyMediaRange` to pick
 * the half of a unified media.
 */
#include "orvanta/media/render/VisualMediaRenderProxy.h"

#include <span>
#include <utility>

#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/ProxiedMedia.h"
#include "orvanta/model/detail/ReadUnderLock.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {
namespace {

// The proxy of every served kind: each answer forwarded to the held media's picture side, the
// transform too, under the read lock of the media's project.
class VisualProxy final : public VisualMediaRenderProxy {
 public:
  explicit VisualProxy(std::shared_ptr<VisualMedia const> media) : held_(std::move(media)) {}

  std::shared_ptr<Media const> media() const override { return held_; }

  std::shared_ptr<InterpolatingParam<double> const> opacity() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->opacity(); });
  }
  // Asks for time 0 explicitly: a media 640 wide at time 0 and 1280 later still answers 640.
  float width() const override {
    return detail::readUnderLock(held_->projectMutex(),
                                 [this] { return held_->width(SafeRational(0)); });
  }
  Range<OrvTime> trackRange() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->trackRange(); });
  }
  std::shared_ptr<VectorParam const> geometryCropParam() const override {
    return detail::readUnderLock(held_->projectMutex(),
                                 [this] { return held_->geometryCropParam(); });
  }

  // ---- Transformer

  std::shared_ptr<VectorParam const> translation() const override {
    // This and the next four getters each take the lock separately, so parts fetched one by one
    // may come from different edits. `calcTransformAtTime` gets its whole answer under one lock.
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->translation(); });
  }
  std::shared_ptr<VectorParam const> rotation() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->rotation(); });
  }
  std::shared_ptr<VectorParam const> shear() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->shear(); });
  }
  std::shared_ptr<VectorParam const> scale() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->scale(); });
  }
  std::shared_ptr<VectorParam const> anchor() const override {
    return detail::readUnderLock(held_->projectMutex(), [this] { return held_->anchor(); });
  }
  // `parametric` is passed on as given; the held media is not put in its place.
  TransformMatrix calcTransformAtTime(Parametric const* parametric,
                                      SafeRational time) const override {
    return detail::readUnderLock(held_->projectMutex(), [&] {
      // `time` is captured by reference and moved from, so this lambda must run no more than once.
      return held_->calcTransformAtTime(parametric, std::move(time));
    });
  }
  // `scale` is a view of three doubles owned by the caller, who must keep them alive and unchanged
  // until the call returns.
  TransformMatrix calcTransformAtTimeWithScale(Parametric const* parametric, OrvTime time,
                                               std::span<double const, 3> scale) const override {
    return detail::readUnderLock(held_->projectMutex(), [&] {
      return held_->calcTransformAtTimeWithScale(parametric, time, scale);
    });
  }
  TransformMatrix calcTransformAtTimeWithTranslation(
      Parametric const* parametric, OrvTime time,
      std::span<double const, 3> translation) const override {
    return detail::readUnderLock(held_->projectMutex(), [&] {
      return held_->calcTransformAtTimeWithTranslation(parametric, time, translation);
    });
  }
  // All the output is written inside one lock, so a command cannot change the transform midway
  // through the XML.
  void genXMLForTransformer(XMLOptions& options, int indentation) const override {
    detail::readUnderLock(held_->projectMutex(),
                          [&] { held_->genXMLForTransformer(options, indentation); });
  }

 private:
  // Shared ownership keeps the media alive for the lambdas above, which reach it through `this`.
  std::shared_ptr<VisualMedia const> held_;
};

}  // namespace

VisualMediaRenderProxy* VisualMediaRenderProxy::create(std::shared_ptr<Media const> media) {
  return new VisualProxy(detail::proxiedMedia<VisualMedia>(
      media, &detail::MediaKindRow::visualProxy,
      "attempting to make a VisualMediaRenderProxy from a null media",
      "attempting to make a VisualMediaRenderProxy from an incompatible type"));
}

VisualMediaRenderProxy::~VisualMediaRenderProxy() = default;

// Given an audio range (0, 300) and a visual range (5, 240), answers (5, 240). `mediaRange` calls
// it with the read lock already held.
Range<double> VisualMediaRenderProxy::familyMediaRange(Range<double> const& /*audio*/,
                                                       Range<double> const& visual) const {
  return visual;
}

}  // namespace Orvanta
