#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;

// Takes a media out of its link group: the links between the media and each media of its link
// list are removed in both directions; links among the others stay. Made by `create(media)`.
//
// `execute` lists the media's links, then for each linked media L, in list order, runs
// `RemoveLinkCmd(media, L)` and `RemoveLinkCmd(L, media)` through its own history. Undo puts the
// links back newest first, each where it was in its list, so every list is as before; redo
// removes the same links again without reading the list. A media without links runs no
// sub-command and succeeds.
//
// Refusals, each leaving the links as they were: an empty media (`OrvantaException`
// "attempting to use a null media"); a link to a media that no longer exists
// (`DanglingWeakPtrException<Media const>` carrying it, empty message), before any link is
// removed; and the first link that cannot be removed (a linked media whose list does not name
// this one back, or whose track range differs: `ValueException<std::shared_ptr<Media const>>`),
// after which the links removed are put back.
//
// Written as `<UnlinkCmd id="1" media="…" />`; the sub-commands are not written.
//
// A copy is blank: no media; running it is refused as for an empty media.
class ORVANTA_EXPORT UnlinkCmd
    : public CommandBase<UnlinkCmd, MultiCommand, CommandCopying::kBlank> {
 public:
  static constexpr char kXmlName[] = "UnlinkCmd";

  explicit UnlinkCmd(std::shared_ptr<Media const> media);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  UnlinkCmd() = default;

  std::shared_ptr<Media const> media_;
};

}  // namespace Orvanta
