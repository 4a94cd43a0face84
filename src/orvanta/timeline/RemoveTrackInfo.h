#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Mixer;
class Track;

// What a track removal took away and from where: the mixer the track left, the track itself and
// the position it held in that mixer's track list. The undo of a removal hands the track and
// the index back to `addTrack`. A default record has no mixer, no track and index 0. A plain
// value, copied and assigned as a whole.
class ORVANTA_EXPORT RemoveTrackInfo {
 public:
  RemoveTrackInfo() = default;
  // A record without a mixer; the timeline sets it once it knows which mixer removed the track.
  RemoveTrackInfo(std::shared_ptr<Track> track, int index);

  std::shared_ptr<Mixer> mixer() const { return mixer_; }
  void setMixer(std::shared_ptr<Mixer> mixer);

  std::shared_ptr<Track> track() const { return track_; }
  int index() const { return index_; }

 private:
  std::shared_ptr<Mixer> mixer_;
  std::shared_ptr<Track> track_;
  int index_ = 0;
};

}  // namespace Orvanta
