/*
 * The default bodies of the two messages that carry a media list: each drops the list and moves
 * its pointers into the plain message, so an observer that overrides only the pure virtual calls
 * still hears of the track.
 */
#include "orvanta/timeline/MixerAddObserver.h"

#include <utility>

namespace Orvanta {

MixerAddObserver::~MixerAddObserver() = default;

void MixerAddObserver::onMixerAddTrackWithMedia(
    std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
    std::vector<std::shared_ptr<Media const>> const& /*medias*/) {
  onMixerAddTrack(std::move(mixer), std::move(track));
}

void MixerAddObserver::onMixerRemoveTrackWithMedia(
    std::shared_ptr<Mixer const> mixer, std::shared_ptr<Track const> track,
    std::vector<std::shared_ptr<Media const>> const& /*medias*/) {
  onMixerRemoveTrack(std::move(mixer), std::move(track));
}

}  // namespace Orvanta
