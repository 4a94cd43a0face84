#include "orvanta/commands/links/AddLinkCmd.h"

#include <utility>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/XMLOptions.h"

namespace Orvanta {

AddLinkCmd::AddLinkCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> mediaToAdd)
    : media_(std::move(media)), mediaToAdd_(std::move(mediaToAdd)) {}

void AddLinkCmd::perform(CommandHandler& handler) {
  handler.addLink(media_, mediaToAdd_);
}

AddLinkCmd::AddLinkCmd(AddLinkCmd const& /*other*/) : AddLinkCmd() {}

void AddLinkCmd::reverse(CommandHandler& handler) {
  handler.removeLink(media_, mediaToAdd_);
}

void AddLinkCmd::xmlAttributes(XMLOptions& options) const {
  options.attribute("media", pointerText(media_.get()));
  options.attribute("mediaToAdd", pointerText(mediaToAdd_.get()));
}

}  // namespace Orvanta
