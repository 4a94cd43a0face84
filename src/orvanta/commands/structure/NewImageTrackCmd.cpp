/*
 * Supplies the image-specific parts of a track-creating command, leaving the made track in the
 * base class, which knows it only as a `Track`.
 */
#include "orvanta/commands/structure/NewImageTrackCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

NewImageTrackCmd::NewImageTrackCmd(int index) : CommandBase(index) {}

NewImageTrackCmd::NewImageTrackCmd(NewImageTrackCmd const& other) : CommandBase(other) {
  setCreatedTrack(sharedClone(other.createdTrack()));
}

std::shared_ptr<ImageTrack const> NewImageTrackCmd::imageTrack() const {
  // Unchecked cast: it holds because `makeTrack` gives only what `newImageTrack` returns.
  return std::static_pointer_cast<ImageTrack const>(createdTrack());
}

void NewImageTrackCmd::xmlAttributes(XMLOptions& options) const {
  writeTrackAttributes(options, "imageTrack", "removedITrack", "removedITrackIndex");
}

std::shared_ptr<Track> NewImageTrackCmd::makeTrack(CommandHandler& handler, int index) {
  return handler.newImageTrack(index);
}

std::shared_ptr<Mixer const> NewImageTrackCmd::homeMixer(CommandHandler& handler) const {
  // Image tracks have no mixer of their own kind; they live in the visual one.
  return handler.visualMixer();
}

}  // namespace Orvanta
