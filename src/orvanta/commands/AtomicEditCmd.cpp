/*
 * Holds what single-media edits share: merging of consecutive edits, XML attributes, and the
 * snapshot that undoes a trim. `trim` fills `savedState_` before it edits, `restoreState` later
 * plays it back, and `combine` carries the earlier command's snapshot into the merged one. Merging
 * builds a new command and changes neither source.
 */
#include "orvanta/commands/AtomicEditCmd.h"

#include <limits>
#include <optional>
#include <ostream>
#include <typeinfo>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

AtomicEditCmd::AtomicEditCmd(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                             OrvTime offset)
    : track_(std::move(track)), media_(std::move(media)), offset_(offset) {}

std::shared_ptr<Command> AtomicEditCmd::combine(std::shared_ptr<Command> other) {
  auto const* later = dynamic_cast<AtomicEditCmd const*>(other.get());
  // A sum that is no 64-bit time, or that no move can take back, keeps the two apart.
  std::optional<OrvTime> const sum =
      later == nullptr ? std::nullopt : detail::checkedAdd(offset_, later->offset_);
  // The cast also accepts sibling kinds, so `typeid` demands the exact one. Offsets 100 and -30
  // merge to 70; a sum equal to the minimum is refused because its negation does not fit in 64
  // bits.
  if (later == nullptr || typeid(*later) != typeid(*this) || later->track_ != track_ ||
      later->media_ != media_ || !sum || *sum == std::numeric_limits<OrvTime>::min()) {
    return groupCommands(shared_from_this(), std::move(other));
  }
  std::shared_ptr<AtomicEditCmd> merged(clone());
  merged->offset_ = *sum;
  *merged->savedState_ = *savedState_;
  merged->setName(name());
  return merged;
}

void AtomicEditCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("track", pointerText(track_.get()));
  options.attribute("media", pointerText(media_.get()));
  options.attribute("offset", offset_);
}

std::shared_ptr<Media const> const& AtomicEditCmd::requiredMedia() const {
  detail::requireMedia(media_.get());
  return media_;
}

void AtomicEditCmd::trim(CommandHandler& handler, Trim edit) {
  *savedState_ = detail::TimingSnapshot::take(handler, requiredMedia(), track_ != nullptr);
  (handler.*edit)(track_, media_, offset_);
}

void AtomicEditCmd::restoreState(CommandHandler& handler) const {
  // Called only for its check, so an empty media is reported before a missing snapshot.
  requiredMedia();
  savedState_->restore(handler);
}

}  // namespace Orvanta
