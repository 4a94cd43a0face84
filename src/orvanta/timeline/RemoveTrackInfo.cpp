/*
 * Stores what it is given without checking it: an empty track or a negative index is kept as it
 * is.
 */
#include "orvanta/timeline/RemoveTrackInfo.h"

#include <utility>

namespace Orvanta {

RemoveTrackInfo::RemoveTrackInfo(std::shared_ptr<Track> track, int index)
    : track_(std::move(track)), index_(index) {}

void RemoveTrackInfo::setMixer(std::shared_ptr<Mixer> mixer) {
  mixer_ = std::move(mixer);
}

}  // namespace Orvanta
