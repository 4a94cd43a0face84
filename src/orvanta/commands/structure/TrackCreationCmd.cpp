/*
 * Runs the life of a made track: created once, taken out by undo, put back by redo. Derived
 * commands supply the making and the mixer; the kept track feeds undo, and the record undo writes
 * feeds redo.
 */
#include "orvanta/commands/structure/TrackCreationCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

TrackCreationCmd::TrackCreationCmd(int index) : index_(index) {}

bool TrackCreationCmd::execute(CommandHandler* handler) {
  createdTrack_ = makeTrack(*handler, index_);
  return true;
}

bool TrackCreationCmd::unexecute(CommandHandler* handler) {
  // `createdTrack_` is kept after the removal, so the command still names its track while that
  // track is out.
  detail::requireTrack(createdTrack_.get());
  *removed_ = handler->removeTrack(homeMixer(*handler), createdTrack_);
  return true;
}

bool TrackCreationCmd::reexecute(CommandHandler* handler) {
  // This tests the record, not `createdTrack_`, which is already set after `execute`; a redo with
  // no undo before it is therefore refused.
  detail::requireTrack(removed_->track().get());
  // The recorded position is used instead of `index_`: a track appended with -1 to a mixer of two
  // sits at 2, and goes back to 2.
  handler->addTrack(homeMixer(*handler), removed_->track(), removed_->index());
  return true;
}

void TrackCreationCmd::setCreatedTrack(std::shared_ptr<Track> track) {
  createdTrack_ = std::move(track);
}

void TrackCreationCmd::writeTrackAttributes(XMLOptions& options, std::string_view trackName,
                                            std::string_view removedName,
                                            std::string_view indexName) const {
  options.attribute(trackName, pointerText(createdTrack_.get()));
  options.attribute(removedName, pointerText(removed_->track().get()));
  options.attribute(indexName, removed_->index());
}

}  // namespace Orvanta
