#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Media;

// Adds one directional link: the link list of `media` gains the entry of `mediaToAdd`
// through the handler's `addLink`; the list of `mediaToAdd` is not touched. Undo is the
// handler's `removeLink` of the same two. Made by `create(media, mediaToAdd)`.
//
// The media's refusals pass, before any change (`ValueException<std::shared_ptr<Media const>>`
// carrying `mediaToAdd`: see `Media::addLink` and `Media::removeLink`), and the handler's: an
// empty media (`OrvantaException` "attempting to use a null media").
//
// Written as `<AddLinkCmd id="1" media="…" mediaToAdd="…" />`.
class ORVANTA_EXPORT AddLinkCmd : public CommandBase<AddLinkCmd> {
 public:
  static constexpr char kXmlName[] = "AddLinkCmd";

  AddLinkCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> mediaToAdd);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  friend Copier;
  // A blank command: no name, no media. Running it is refused as for an empty media.
  AddLinkCmd(AddLinkCmd const& other);

  AddLinkCmd() = default;

  std::shared_ptr<Media const> media_;
  std::shared_ptr<Media const> mediaToAdd_;
};

}  // namespace Orvanta
