#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class Track;

// Told by a track, synchronously and in the order of attachment, when it has stored a media
// (`onTrackAddMedia`) and when it has taken one off (`onTrackRemoveMedia`). The mixer that
// holds a track implements it and relays the messages outward. Implementations must not
// notify from these calls.
class ORVANTA_EXPORT TrackAddObserver {
 public:
  virtual ~TrackAddObserver();

  virtual void onTrackAddMedia(std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media) = 0;
  virtual void onTrackRemoveMedia(std::shared_ptr<Track const> track,
                                  std::shared_ptr<Media const> media) = 0;
};

}  // namespace Orvanta
