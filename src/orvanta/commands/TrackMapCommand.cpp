/*
 * Routes each track map, and each question about one, to the visual or the audio sub-command; the
 * overload is picked by the static type of the clip track. This class stores no maps itself, so an
 * answer always reflects what the sub-command holds.
 */
#include "orvanta/commands/TrackMapCommand.h"

#include <utility>

#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

// Both sub-commands are made from the clipTimeline parameter before it is moved into the member.
// Members are initialized in declaration order, so moving clipTimeline_ ahead of the sub-commands
// in the class would hand them an empty pointer.
TrackMapCommand::TrackMapCommand(std::shared_ptr<Timeline const> clipTimeline, OrvTime time)
    : visualTracksCmd_(AddTimelinesTracksCmd<AbstractVisualTrack>::create(clipTimeline, time)),
      audioTracksCmd_(AddTimelinesTracksCmd<AudioTrack>::create(clipTimeline, time)),
      time_(time),
      clipTimeline_(std::move(clipTimeline)) {}

void TrackMapCommand::addTrackMap(std::shared_ptr<AbstractVisualTrack const> clipTrack,
                                  std::shared_ptr<AbstractVisualTrack const> destTrack) {
  visualTracksCmd_->addTrackMap(std::move(clipTrack), std::move(destTrack));
}

void TrackMapCommand::addTrackMap(std::shared_ptr<AudioTrack const> clipTrack,
                                  std::shared_ptr<AudioTrack const> destTrack) {
  audioTracksCmd_->addTrackMap(std::move(clipTrack), std::move(destTrack));
}

bool TrackMapCommand::hasMapping(
    std::shared_ptr<AbstractVisualTrack const> const& clipTrack) const {
  return visualTracksCmd_->hasMapping(clipTrack);
}

bool TrackMapCommand::hasMapping(std::shared_ptr<AudioTrack const> const& clipTrack) const {
  return audioTracksCmd_->hasMapping(clipTrack);
}

std::shared_ptr<AbstractVisualTrack const> TrackMapCommand::mappedTrack(
    std::shared_ptr<AbstractVisualTrack const> const& clipTrack) const {
  return visualTracksCmd_->mappedTrack(clipTrack);
}

std::shared_ptr<AudioTrack const> TrackMapCommand::mappedTrack(
    std::shared_ptr<AudioTrack const> const& clipTrack) const {
  return audioTracksCmd_->mappedTrack(clipTrack);
}

// Both run even when no map was added for a kind; there is no check here.
void TrackMapCommand::runTrackMaps() {
  MultiCommand::execute(visualTracksCmd_);
  MultiCommand::execute(audioTracksCmd_);
}

}  // namespace Orvanta
