#include "orvanta/media/render/MediaRenderProxy.h"

#include "orvanta/media/Media.h"

namespace Orvanta {

MediaRenderProxy::~MediaRenderProxy() = default;

Range<double> MediaRenderProxy::mediaRange() const {
  return media()->mediaRange();
}

double MediaRenderProxy::transformedDoubleParameterValueAtTime(
    std::shared_ptr<Parameter<double> const> const& parameter, SafeRational time) const {
  return media()->transformedDoubleParameterValueAtTime(parameter, time);
}

}  // namespace Orvanta
