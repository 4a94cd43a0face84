#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class AudioTrack;
class GenericTrack;
class ImageTrack;
class VisualTrack;

// Visitor over the track kinds, for read-only tracks: the twin of `TrackDispatcher` that the
// const `Track::receiveDispatcher` calls, with a shared pointer to the const track typed as its
// own kind. The operations keep the same order.
class ORVANTA_EXPORT ConstTrackDispatcher {
 public:
  virtual ~ConstTrackDispatcher();

  virtual void dispatchTrack(std::shared_ptr<GenericTrack const> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<AudioTrack const> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<ImageTrack const> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<VisualTrack const> track) = 0;
};

}  // namespace Orvanta
