/*
 * Supplies the visual kind of track to the shared track creation command: which handler call makes
 * the track, and which mixer it leaves and returns to. The base runs the steps and keeps the
 * track.
 */
#include "orvanta/commands/structure/NewVisualTrackCmd.h"

#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta {

NewVisualTrackCmd::NewVisualTrackCmd(int index) : CommandBase(index) {}

// The base copy shares the made track, so it is replaced by a clone; otherwise both commands would
// remove and re-add the same track.
NewVisualTrackCmd::NewVisualTrackCmd(NewVisualTrackCmd const& other) : CommandBase(other) {
  setCreatedTrack(sharedClone(other.createdTrack()));
}

std::shared_ptr<VisualTrack const> NewVisualTrackCmd::visualTrack() const {
  // The unchecked cast relies on `createdTrack()` being filled only from `makeTrack` or from a
  // clone of such a track.
  return std::static_pointer_cast<VisualTrack const>(createdTrack());
}

void NewVisualTrackCmd::xmlAttributes(XMLOptions& options) const {
  writeTrackAttributes(options, "visualTrack", "removedVTrack", "removedVTrackIndex");
}

std::shared_ptr<Track> NewVisualTrackCmd::makeTrack(CommandHandler& handler, int index) {
  return handler.newVisualTrack(index);
}

std::shared_ptr<Mixer const> NewVisualTrackCmd::homeMixer(CommandHandler& handler) const {
  // Looked up at each undo and redo rather than stored, so it is the handler's visual mixer of
  // that moment.
  return handler.visualMixer();
}

}  // namespace Orvanta
