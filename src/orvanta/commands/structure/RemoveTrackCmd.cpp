/*
 * Removes a given track from whichever mixer holds it, and undoes that from the record the handler
 * returned. Undo depends on this record alone, not on the track given at creation.
 */
#include "orvanta/commands/structure/RemoveTrackCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

template <typename T>
RemoveTrackCmd<T>::RemoveTrackCmd(std::shared_ptr<T const> track) : track_(std::move(track)) {}

template <typename T>
void RemoveTrackCmd<T>::perform(CommandHandler& handler) {
  // Checked first so that an empty track is refused before the handler is called and the previous
  // record stays as it was.
  detail::requireTrack(track_.get());
  // The handler takes the track out of the mixer that holds it and records that mixer.
  *removed_ = handler.removeTrack(nullptr, track_);
}

template <typename T>
void RemoveTrackCmd<T>::reverse(CommandHandler& handler) {
  // Before any `execute` the record holds no track, so this check also catches an undo that comes
  // too early.
  detail::requireTrack(removed_->track().get());
  handler.addTrack(removed_->mixer(), removed_->track(), removed_->index());
}

template <typename T>
void RemoveTrackCmd<T>::xmlAttributes(XMLOptions& options) const {
  // The cast gives `pointerText` the same base pointer type for every `T`.
  options.attribute("track", Command::pointerText(static_cast<Track const*>(track_.get())));
  options.attribute("removedTrack", Command::pointerText(removed_->track().get()));
  options.attribute("removedTrackIndex", removed_->index());
}

template class RemoveTrackCmd<Track>;
template class RemoveTrackCmd<AbstractVisualTrack>;
template class RemoveTrackCmd<AudioTrack>;

}  // namespace Orvanta
