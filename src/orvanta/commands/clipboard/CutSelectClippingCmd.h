#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/clipboard/CopySelectClippingCmd.h"
#include "orvanta/commands/clipboard/detail/CutClippingCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class Timeline;

// Cuts a selection of media: copies them to the clipboard (a `CopySelectClippingCmd` made with
// the command) and then removes them from their tracks (a `RemoveSelectMediaCmd`), both through
// the composite's own history. Undo puts the media back and takes the clipping off the
// clipboard; redo copies anew and removes again. Made by `create(timeline, media, name)`.
//
// A selection that copies nothing fails with `OrvantaException` "trying to make a clipping with
// no medias", one holding an empty media with "attempting to use a null media", leaving the
// project as it was.
//
// Written as `<CutSelectClippingCmd id="1" target="…" />`, the timeline as its pointer text. A
// clone has a clone of the copy command and a history of its own.
class ORVANTA_EXPORT CutSelectClippingCmd
    : public detail::CutClippingCmd<CutSelectClippingCmd, CopySelectClippingCmd> {
 public:
  static constexpr char kXmlName[] = "CutSelectClippingCmd";

  CutSelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                       std::vector<std::shared_ptr<Media const>> const& media,
                       std::string const& name);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
