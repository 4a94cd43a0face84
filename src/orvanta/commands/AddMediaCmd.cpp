/*
 * Puts a media on a track at a given time through the handler, and takes it off again on undo.
 * `execute` records where the media started before the add, and `unexecute` hands that start back
 * with the removal. An undo therefore relies on an earlier `execute` of the same command object.
 */
#include "orvanta/commands/AddMediaCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

AddMediaCmd::AddMediaCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                         OrvTime time)
    : track_(std::move(track)), media_(std::move(media)), time_(time) {}

// `previousStart_` is not taken over: the copy records its own when it executes.
AddMediaCmd::AddMediaCmd(AddMediaCmd const& other)
    : Command(other), track_(other.track_), media_(other.media_), time_(other.time_) {}

std::shared_ptr<AddMediaCmd> AddMediaCmd::create(std::shared_ptr<Track const> track,
                                                 std::shared_ptr<Media const> media, OrvTime time) {
  return std::make_shared<AddMediaCmd>(std::move(track), std::move(media), time);
}

AddMediaCmd::~AddMediaCmd() = default;

std::shared_ptr<Media const> AddMediaCmd::media() const {
  return media_;
}

std::string AddMediaCmd::description() const {
  return {};
}

bool AddMediaCmd::execute(CommandHandler* handler) {
  detail::requireTrack(track_.get());
  detail::requireMedia(media_.get());
  // Read after the null check, which it depends on, and before `addMedia`, so that undo gets the
  // start from before the add.
  previousStart_ = media_->trackRange().start;
  handler->addMedia(track_, media_, time_);
  return true;
}

bool AddMediaCmd::unexecute(CommandHandler* handler) {
  detail::requireTrack(track_.get());
  detail::requireMedia(media_.get());
  handler->removeMedia(track_, media_, previousStart_);
  return true;
}

// The caller owns the returned raw pointer.
AddMediaCmd* AddMediaCmd::clone() const {
  return new AddMediaCmd(*this);
}

void AddMediaCmd::xmlName(XMLOptions& options) const {
  options.write("AddMediaCmd");
}

void AddMediaCmd::xmlAttributes(XMLOptions& options) const {
  options.outStream() << "track=\"" << pointerText(track_.get()) << "\" media=\""
                      << pointerText(media_.get()) << "\" time=\"" << time_ << '"';
}

void AddMediaCmd::xmlBody(XMLOptions& /*options*/, int /*indentation*/) const {}

}  // namespace Orvanta
