#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class AudioTrack;
class GenericTrack;
class ImageTrack;
class VisualTrack;

// Visitor over the track kinds. Code that holds a track only as `Track` hands a
// dispatcher to `Track::receiveDispatcher`; the track calls back the one operation that names
// its own kind, with a shared pointer to itself typed as that kind. The operations keep this
// order, on which implementations outside the library are built. Whatever an operation throws
// passes unchanged to the caller of `receiveDispatcher`.
class ORVANTA_EXPORT TrackDispatcher {
 public:
  virtual ~TrackDispatcher();

  virtual void dispatchTrack(std::shared_ptr<GenericTrack> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<AudioTrack> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<ImageTrack> track) = 0;
  virtual void dispatchTrack(std::shared_ptr<VisualTrack> track) = 0;
};

}  // namespace Orvanta
