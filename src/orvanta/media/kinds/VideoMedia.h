#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/VisualMediaImpl.h"
#include "orvanta/media/editors/MediaEditorPair.h"

namespace Orvanta {

class ImageMedia;

// The visual media whose content runs in time (video files, screen recordings, callouts): it
// is edited with the temporal editors, so trimming its start moves its media start and its
// media range follows its track duration over its scalar within the limits of its source. It
// adds `grabFrame`, a still of one of its frames.
class ORVANTA_EXPORT VideoMedia : public VisualMediaImpl, public TemporalEditors {
 public:
  ~VideoMedia() override;

  // A new still of the frame shown at `time` (parametric time), placed on no track.
  virtual std::shared_ptr<ImageMedia> grabFrame(double time) const = 0;

  // "".
  std::string description() const override;
  // "VideoMedia"; kinds give their own.
  void xmlName(XMLOptions& options) const override;

 protected:
  // A media showing `mediaRange` of its source within the two limits (see `MediaImpl`).
  VideoMedia(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
             std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The visual copy with editors of its own.
  VideoMedia(VideoMedia const& other);
};

}  // namespace Orvanta
