#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/render/MediaRenderProxy.h"
#include "orvanta/parameters/Transformer.h"

namespace Orvanta {

class Media;
class VectorParam;
template <typename T>
class InterpolatingParam;

// The picture side of a media for the renderer: its transform (the proxy is itself a
// `Transformer`, each operation the media's own with the same arguments), its geometry crop,
// its opacity, its width, its place on its track and the range of its source that plays.
//
// Made for the media kinds that draw a picture: text boxes, video files and screen-recording
// videos, stills and screen-recording stills, image transitions, callouts, unified media and
// groups (through their picture). Captions and audio media are refused. A unified media's
// proxy plays the media range of its visual half. Every answer is the media's own at the
// moment it is asked (see `MediaRenderProxy`).
//
//   std::unique_ptr<VisualMediaRenderProxy> proxy(VisualMediaRenderProxy::create(media));
//   TransformMatrix m = proxy->calcTransformAtTime(proxy->media().get(), time);
class ORVANTA_EXPORT VisualMediaRenderProxy : public MediaRenderProxy, public virtual Transformer {
 public:
  // A new proxy for `media`, owned by the caller. Throws, allocating nothing,
  // `OrvantaException` "attempting to make a VisualMediaRenderProxy from an incompatible type"
  // for a media of a kind it does not serve (or of no kind), and "attempting to make a
  // VisualMediaRenderProxy from a null media" for an empty pointer.
  [[nodiscard]] static VisualMediaRenderProxy* create(std::shared_ptr<Media const> media);

  ~VisualMediaRenderProxy() override;

  // The media's opacity as stored; its value with the fades applied is
  // `transformedDoubleParameterValueAtTime(opacity(), time)`.
  virtual std::shared_ptr<InterpolatingParam<double> const> opacity() const = 0;
  // The media's width at time 0, whatever time is rendered.
  virtual float width() const = 0;
  // The media's start and duration on its track.
  virtual Range<OrvTime> trackRange() const = 0;
  // The media's geometry crop.
  virtual std::shared_ptr<VectorParam const> geometryCropParam() const = 0;

 protected:
  VisualMediaRenderProxy() = default;

  // `visual`: a visual proxy plays the visual half of a media made of halves.
  Range<double> familyMediaRange(Range<double> const& audio,
                                 Range<double> const& visual) const final;
};

}  // namespace Orvanta
