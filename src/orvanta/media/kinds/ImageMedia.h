#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/media/components/VisualMediaImpl.h"
#include "orvanta/media/editors/MediaEditorPair.h"

namespace Orvanta {

// The base of every still: a visual media that shows one picture for as long as it lies on
// its track (an image file, a grabbed frame, a screen-recording still, a text box, an image
// transition). Its timing never runs through its content:
//   - its media range is one unit long, starting at the frame it shows, whatever its track
//     duration;
//   - it is edited with the static editors: any move or trim is accepted and changes only the
//     track range; the trim limits are the smallest `OrvTime` (none);
//   - it keeps `trimStartSum`, the sum in media time of its start trims (each adds
//     offset / scalar), through which its parameters are timed: the parameter time of a
//     parametric time t is trimStartSum + t / scalar, whatever the parameter.
// Its snapshots (`StaticMediaState`) carry the sum, so undoing a start trim puts it back.
//
// Locking: `trimStartSum` and both time conversions take the project's read lock.
class ORVANTA_EXPORT ImageMedia : public VisualMediaImpl, public StaticEditors {
 public:
  ~ImageMedia() override;

  // The timing with the current `trimStartSum`.
  std::shared_ptr<MediaState> state() const override;
  // Track range (0, 1), media range (0, 1), scalar 1 and `trimStartSum` 0, with the media's
  // limits.
  std::shared_ptr<MediaState> defaultState() const override;

  // trimStartSum + time / scalar and back, for every parameter.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

  // "ImageMedia"; kinds give their own.
  void xmlName(XMLOptions& options) const override;

  RationalTime trimStartSum() const;

 protected:
  // A still showing the frame at `mediaStart` (media range (mediaStart, 1)) within the two
  // limits (see `MediaImpl`), on the track range (0, duration), with `trimStartSum` 0. A
  // negative duration is refused with `ValueException<OrvTime>` "invalid media duration", as
  // `MediaImpl` refuses one. Notifies nobody.
  ImageMedia(OrvTime mediaStart, OrvTime duration, double minMediaStart, double maxMediaEnd,
             std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The visual copy with the same `trimStartSum` and editors of its own.
  ImageMedia(ImageMedia const& other);

 private:
  RationalTime trimStartSum_;
};

}  // namespace Orvanta
