#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Joins the link groups of two media: every member of the first group is linked with every
// member of the second, in both directions. A media's group is the media followed by the media
// of its link list, in list order. Made by `create(media1, media2)`.
//
// `execute` lists both groups, then for each member a of the first and each member b of the
// second, in order, runs `AddLinkCmd(a, b)` and `AddLinkCmd(b, a)` through its own history:
// 2·m·n sub-commands for groups of m and n. Undo removes the links newest first, which leaves
// every list as it was; redo adds the same links again without reading the lists.
//
// Refusals, each leaving the links as they were: an empty media (`OrvantaException`
// "attempting to use a null media"); a link to a media that no longer exists
// (`DanglingWeakPtrException<Media const>` carrying it, empty message), before any link is
// made; and the first link that cannot be made (two media already linked, one media given
// twice, different track or media ranges: `ValueException<std::shared_ptr<Media const>>`
// "unable to link media"), after which the links made are taken off again.
//
// Written as `<LinkCmd id="1" media1="…" media2="…" />`; the sub-commands are not written.
//
// A copy is blank: no media; running it is refused as for an empty media.
class ORVANTA_EXPORT LinkCmd : public CommandBase<LinkCmd, MultiCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "LinkCmd";

  LinkCmd(std::shared_ptr<Media const> media1, std::shared_ptr<Media const> media2);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  LinkCmd() = default;

  std::shared_ptr<Media const> media1_;
  std::shared_ptr<Media const> media2_;
};

}  // namespace Orvanta
