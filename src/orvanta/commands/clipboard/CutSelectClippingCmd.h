#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Clipping;
class CopySelectClippingCmd;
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
class ORVANTA_EXPORT CutSelectClippingCmd : public CommandBase<CutSelectClippingCmd, MultiCommand> {
 public:
  static constexpr char kXmlName[] = "CutSelectClippingCmd";

  CutSelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                       std::vector<std::shared_ptr<Media const>> const& media,
                       std::string const& name);

  // The copy command's clipping: that of the latest run; empty before the first.
  std::shared_ptr<Clipping> const& clipping() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void executeCommands(CommandHandler const* handler) override;

 private:
  friend Copier;
  // What `clone` makes (see the class comment).
  CutSelectClippingCmd(CutSelectClippingCmd const& other);

  explicit CutSelectClippingCmd(std::shared_ptr<CopySelectClippingCmd> copy);

  std::shared_ptr<CopySelectClippingCmd> copy_;
};

}  // namespace Orvanta
