/*
 * Stretches a media to an exact or a double scalar and undoes this from a timing snapshot. A run
 * stores the snapshot before it calls the handler, and undo reads only that snapshot. Merging two
 * stretches joins the earlier snapshot with the later request.
 */
#include "orvanta/commands/timing/StretchCmd.h"

#include <ostream>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

StretchCmd::StretchCmd(std::shared_ptr<Media const> media, SafeRational scalar)
    : media_(std::move(media)), rational_(true), requestedRationalScalar_(scalar) {}

StretchCmd::StretchCmd(std::shared_ptr<Media const> media, double scalar)
    : media_(std::move(media)), requestedScalar_(scalar), rational_(false) {}

// Both scalars are copied along with the flag that says which one counts, so the merged command
// runs the same branch as the later one.
StretchCmd::StretchCmd(std::shared_ptr<Media const> media, StretchCmd const& kind)
    : media_(std::move(media)),
      requestedScalar_(kind.requestedScalar_),
      rational_(kind.rational_),
      requestedRationalScalar_(kind.requestedRationalScalar_) {}

void StretchCmd::perform(CommandHandler& handler) {
  detail::requireMedia(media_.get());
  *savedState_ = detail::TimingSnapshot::take(handler, media_, true);
  std::shared_ptr<Track const> const track = media_->parentTrack().lock();
  if (rational_) {
    *oldRationalScalar_ = media_->rationalScalar();
    handler.stretch(track, media_, requestedRationalScalar_);
  } else {
    *oldScalar_ = media_->scalar();
    *actualScalar_ = handler.stretch(track, media_, requestedScalar_);
  }
}

void StretchCmd::reverse(CommandHandler& handler) {
  detail::requireMedia(media_.get());
  // The recorded old scalars play no part here; the snapshot also covers the linked media.
  savedState_->restore(handler);
}

std::shared_ptr<Command> StretchCmd::combine(std::shared_ptr<Command> other) {
  auto const* later = dynamic_cast<StretchCmd const*>(other.get());
  // An empty or different command makes the cast give null, and a stretch of another media cannot
  // share this snapshot; both are grouped instead.
  if (later == nullptr || later->media_ != media_) {
    return groupCommands(shared_from_this(), std::move(other));
  }
  // The merged command has not run itself, so it needs this command's snapshot to be undone. For a
  // media at scalar 1 stretched to 2 and then to 3, it requests 3 and its undo goes back to 1.
  std::shared_ptr<StretchCmd> merged(new StretchCmd(media_, *later));
  *merged->savedState_ = *savedState_;
  merged->setName(name());
  return merged;
}

void StretchCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("media", pointerText(media_.get()));
  options.attribute("requestedScalar", requestedScalar_, XmlNumber::stream);
  options.attribute("oldScalar", *oldScalar_, XmlNumber::stream);
  options.attribute("actualScalar", *actualScalar_, XmlNumber::stream);
}

}  // namespace Orvanta
