#include "orvanta/media/render/VisualMediaRenderProxy.h"

#include <utility>

#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/ProxiedMedia.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/TransformerForwarding.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {
namespace {

// The proxy of every served kind: each answer forwarded to the held media's picture side, the
// transform too (`TransformerForwarding`).
class VisualProxy final : public VisualMediaRenderProxy, public TransformerForwarding {
 public:
  explicit VisualProxy(std::shared_ptr<VisualMedia const> media) : held_(std::move(media)) {}

  std::shared_ptr<Media const> media() const override { return held_; }

  std::shared_ptr<InterpolatingParam<double> const> opacity() const override {
    return held_->opacity();
  }
  float width() const override { return held_->width(SafeRational(0)); }
  Range<OrvTime> trackRange() const override { return held_->trackRange(); }
  std::shared_ptr<VectorParam const> geometryCropParam() const override {
    return held_->geometryCropParam();
  }

 private:
  Transformer const& forwardedTransformer() const override { return *held_; }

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

Range<double> VisualMediaRenderProxy::familyMediaRange(Range<double> const& /*audio*/,
                                                       Range<double> const& visual) const {
  return visual;
}

}  // namespace Orvanta
