#include "orvanta/media/render/MediaRenderProxy.h"

#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/detail/ReadUnderLock.h"

namespace Orvanta {

MediaRenderProxy::~MediaRenderProxy() = default;

Range<double> MediaRenderProxy::mediaRange() const {
  std::shared_ptr<Media const> const shown = media();
  return detail::readUnderLock(shown->projectMutex(), [&] {
    // The kind's row first: only the kinds played by halves need the cast, which walks the whole
    // class hierarchy of a media that is not unified.
    detail::MediaKindRow const* const row = detail::mediaKindRowOf(*shown);
    auto const* const unified =
        row != nullptr && row->proxyMediaRange == detail::ProxyMediaRange::Halves
            ? dynamic_cast<UnifiedMedia const*>(shown.get())
            : nullptr;
    if (unified == nullptr) {
      return shown->mediaRange();
    }
    Range<double> played;
    unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                 std::shared_ptr<VisualMedia const> const& visual) {
      played = familyMediaRange(audio->mediaRange(), visual->mediaRange());
    });
    return played;
  });
}

double MediaRenderProxy::transformedDoubleParameterValueAtTime(
    std::shared_ptr<Parameter<double> const> const& parameter, SafeRational time) const {
  return media()->transformedDoubleParameterValueAtTime(parameter, time);
}

}  // namespace Orvanta
