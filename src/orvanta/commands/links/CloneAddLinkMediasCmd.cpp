#include "orvanta/commands/links/CloneAddLinkMediasCmd.h"

#include <memory>
#include <vector>

#include "orvanta/commands/links/LinkCmd.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta {

CloneAddLinkMediasCmd::CloneAddLinkMediasCmd(OrvTime time) : CommandBase(time) {}

void CloneAddLinkMediasCmd::executeCommands(CommandHandler const* /*handler*/) {
  cloneAndAdd();
  for (auto const& [media, copy] : cloneMap()) {
    // The links are listed first: the walk runs commands, and a link list is not read while
    // they change links.
    std::vector<std::shared_ptr<Media const>> linked;
    Media const& reader = *media;
    for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
      if (std::shared_ptr<Media const> other = link->lock()) {
        linked.push_back(std::move(other));
      }
    }
    for (std::shared_ptr<Media const> const& other : linked) {
      auto const entry = cloneMap().find(other);
      if (entry != cloneMap().end() && !copy->isLinked(entry->second)) {
        MultiCommand::execute(LinkCmd::create(copy, entry->second));
      }
    }
  }
}

}  // namespace Orvanta
