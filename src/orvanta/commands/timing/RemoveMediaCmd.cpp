/*
 * Removes a media through the handler and keeps the handler's report, a list of media and track
 * pairs, as the state that undo works from. Each execution replaces the report; undo walks it in
 * order and, on failure, takes off what it had restored before passing the error on. The report
 * pointer is never left null, so it is read without a check.
 */
#include "orvanta/commands/timing/RemoveMediaCmd.h"

#include <cstddef>

#include <ostream>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/detail/FailedRollback.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

template <typename T>
RemoveMediaCmd<T>::RemoveMediaCmd(std::shared_ptr<Track const> track,
                                  std::shared_ptr<T const> mediaToRemove)
    : track_(std::move(track)),
      mediaToRemove_(std::move(mediaToRemove)),
      removedMedia_(std::make_shared<RemovedMedia>()) {}

template <typename T>
RemoveMediaCmd<T>::RemoveMediaCmd(RemoveMediaCmd const& other)
    : CommandBase<RemoveMediaCmd>(other), removedMedia_(std::make_shared<RemovedMedia>()) {}

template <typename T>
typename RemoveMediaCmd<T>::RemovedMedia const& RemoveMediaCmd<T>::removedMedia() const {
  return *removedMedia_;
}

template <typename T>
void RemoveMediaCmd<T>::perform(CommandHandler& handler) {
  detail::requireMedia(mediaToRemove_.get());
  std::shared_ptr<RemovedMedia> removed = handler.removeMedia(track_, mediaToRemove_);
  // An empty report stands in for a null result, so that `removedMedia()` and undo can still
  // dereference the pointer.
  removedMedia_ = removed != nullptr ? std::move(removed) : std::make_shared<RemovedMedia>();
}

template <typename T>
void RemoveMediaCmd<T>::reverse(CommandHandler& handler) {
  std::size_t putBack = 0;
  try {
    for (auto const& [media, track] : *removedMedia_) {
      handler.restoreMedia(track, media, media->trackRange().start);
      // Counted only after the restore returns, so the rollback leaves out the media whose restore
      // threw.
      ++putBack;
    }
  } catch (...) {
    // The media put back so far go again, newest first: an undo that fails changes nothing.
    detail::reverseOrFail([&]() ORVANTA_UNDER_WRITE_LOCK {
      while (putBack > 0) {
        // With two media put back, the index runs 1, then 0.
        auto const& [media, track] = (*removedMedia_)[--putBack];
        handler.removeMedia(track, media, media->trackRange().start);
      }
    });
    throw;
  }
}

template <typename T>
void RemoveMediaCmd<T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("track", Command::pointerText(track_.get()));
  options.attribute("mediaToRemove", Command::pointerText(mediaToRemove_.get()));
}

// The member templates are defined in this source file, so a further media type would need its own
// instantiation here.
template class RemoveMediaCmd<Media>;

}  // namespace Orvanta
