/*
 * Runs one placement forward and back through the handler it is given. The forward step checks
 * both references, records where the media starts on its track and then adds it; the backward step
 * hands that recorded start to the removal, so it needs a forward run before it.
 */
#include "orvanta/commands/timing/AddMediaCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

AddMediaCmd::AddMediaCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                         OrvTime time)
    : track_(std::move(track)), media_(std::move(media)), time_(time) {}

std::shared_ptr<Media const> AddMediaCmd::media() const {
  return media_;
}

void AddMediaCmd::perform(CommandHandler& handler) {
  detail::requireTrack(track_.get());
  detail::requireMedia(media_.get());
  *previousStart_ = media_->trackRange().start;
  // The start has to be recorded before this call, which gives the media its new one.
  handler.addMedia(track_, media_, time_);
}

void AddMediaCmd::reverse(CommandHandler& handler) {
  detail::requireTrack(track_.get());
  detail::requireMedia(media_.get());
  handler.removeMedia(track_, media_, *previousStart_);
}

void AddMediaCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("track", pointerText(track_.get()));
  options.attribute("media", pointerText(media_.get()));
  options.attribute("time", time_);
}

}  // namespace Orvanta
