#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Media;
class Timeline;

// Removes a selection of media, each together with the media linked to it: one
// `RemoveMediaCmd<Media>` per link group among the selection (`LinkUtil::minimumSetOfLinkedMedia`),
// each through the command's own history. A media given twice counts once. Made by
// `create(target, medias)`; the target timeline is only written.
//
// An empty selection runs nothing and succeeds. A selected media on no track is refused by
// the handler ("attempting to remove a media with a null track") and the command fails as a
// whole, the removals made undone first.
//
// The selection is walked in address order, so the order of the removals varies from run to
// run. Written as `<RemoveSelectMediaCmd id="1" target="…" />`.
class ORVANTA_EXPORT RemoveSelectMediaCmd : public CommandBase<RemoveSelectMediaCmd, MultiCommand> {
 public:
  static constexpr char kXmlName[] = "RemoveSelectMediaCmd";

  RemoveSelectMediaCmd(std::shared_ptr<Timeline const> target,
                       std::vector<std::shared_ptr<Media const>> const& medias);

  std::vector<std::shared_ptr<Media const>> const& medias() const { return medias_; }

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Timeline const> target_;
  std::vector<std::shared_ptr<Media const>> medias_;
};

}  // namespace Orvanta
