#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/render/MediaRenderProxy.h"

namespace Orvanta {

class Media;
template <typename T>
class InterpolatingParam;

// The sound side of a media for the renderer: its volume, its place on its track and the range
// of its source that plays.
//
// Made for the media kinds that carry sound: audio files, audio transitions, unified media and
// groups (through their sound). Pictures and captions are refused. A unified media's proxy
// plays the media range of its audio half. Every answer is the media's own at the moment it is
// asked (see `MediaRenderProxy`).
class ORVANTA_EXPORT AudioMediaRenderProxy : public MediaRenderProxy {
 public:
  // A new proxy for `media`, owned by the caller. Throws, allocating nothing,
  // `OrvantaException` "attempting to make a AudioMediaRenderProxy from an incompatible type"
  // for a media of a kind it does not serve (or of no kind), and "attempting to make an
  // AudioMediaRenderProxy from a null media" for an empty pointer.
  [[nodiscard]] static AudioMediaRenderProxy* create(std::shared_ptr<Media const> media);

  ~AudioMediaRenderProxy() override;

  // The media's volume as stored; its value with the fades applied is
  // `transformedDoubleParameterValueAtTime(volume(), time)`.
  virtual std::shared_ptr<InterpolatingParam<double> const> volume() const = 0;
  // The media's start and duration on its track.
  virtual Range<OrvTime> trackRange() const = 0;

 protected:
  AudioMediaRenderProxy() = default;

  // `audio`: an audio proxy plays the audio half of a media made of halves.
  Range<double> familyMediaRange(Range<double> const& audio,
                                 Range<double> const& visual) const final;
};

}  // namespace Orvanta
