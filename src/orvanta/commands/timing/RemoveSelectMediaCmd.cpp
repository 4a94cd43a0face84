/*
 * Checks the whole selection, reduces it to one media per link group and removes each of those
 * through a sub-command.
 */
#include "orvanta/commands/timing/RemoveSelectMediaCmd.h"

#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/LinkUtil.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

RemoveSelectMediaCmd::RemoveSelectMediaCmd(std::shared_ptr<Timeline const> target,
                                           std::vector<std::shared_ptr<Media const>> const& medias)
    : target_(std::move(target)), medias_(medias) {}

void RemoveSelectMediaCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("target", pointerText(target_.get()));
}

void RemoveSelectMediaCmd::executeCommands(CommandHandler const* /*handler*/) {
  for (std::shared_ptr<Media const> const& media : medias_) {
    detail::requireMedia(media.get());
  }
  // Building a set drops media given more than once.
  LinkUtil::MediaSet const selection(medias_.begin(), medias_.end());
  LinkUtil::MediaSet groups;
  // One media per group is enough because its removal takes the linked ones along; a second
  // removal in the same group would meet a media that is already gone from its track.
  LinkUtil::minimumSetOfLinkedMedia(selection, &groups);
  for (std::shared_ptr<Media const> const& media : groups) {
    MultiCommand::execute(RemoveMediaCmd<Media>::create(media->parentTrack().lock(), media));
  }
}

}  // namespace Orvanta
