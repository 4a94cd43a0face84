#include "orvanta/commands/links/RemoveLinkCmd.h"

#include <utility>

#include "orvanta/commands/detail/LinkGroup.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

RemoveLinkCmd::RemoveLinkCmd(std::shared_ptr<Media const> media,
                             std::shared_ptr<Media const> mediaToRemove)
    : media_(std::move(media)), mediaToRemove_(std::move(mediaToRemove)) {}

void RemoveLinkCmd::perform(CommandHandler& handler) {
  detail::requireMedia(media_.get());
  std::size_t const index = detail::linkIndex(*media_, mediaToRemove_.get());
  handler.removeLink(media_, mediaToRemove_);
  index_ = index;
}

RemoveLinkCmd::RemoveLinkCmd(RemoveLinkCmd const& /*other*/) : RemoveLinkCmd() {}

void RemoveLinkCmd::reverse(CommandHandler& handler) {
  handler.restoreLink(media_, mediaToRemove_, index_);
}

void RemoveLinkCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("media", pointerText(media_.get()));
  options.attribute("mediaToRemove", pointerText(mediaToRemove_.get()));
}

}  // namespace Orvanta
