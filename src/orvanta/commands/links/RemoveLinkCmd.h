#pragma once

#include <cstddef>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class Media;

// Removes one directional link: the link list of `media` loses the entry of `mediaToRemove`
// through the handler's `removeLink`; the list of `mediaToRemove` is not touched. Undo puts the
// link back where it was in the list (the handler's `restoreLink`), so the list is as before,
// even for a link that `addLink` would refuse to make again. Made by
// `create(media, mediaToRemove)`.
//
// The media's refusals pass, before any change (`ValueException<std::shared_ptr<Media const>>`
// carrying `mediaToRemove`: see `Media::removeLink` and `Media::restoreLink`), and an empty
// media (`OrvantaException` "attempting to use a null media").
//
// Written as `<RemoveLinkCmd id="1" media="…" mediaToRemove="…" />`.
class ORVANTA_EXPORT RemoveLinkCmd : public CommandBase<RemoveLinkCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveLinkCmd";

  RemoveLinkCmd(std::shared_ptr<Media const> media, std::shared_ptr<Media const> mediaToRemove);

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  void perform(CommandHandler& handler) override;
  void reverse(CommandHandler& handler) override;

 private:
  friend Copier;
  // A blank command: no name, no media. Running it is refused as for an empty media.
  RemoveLinkCmd(RemoveLinkCmd const& other);

  RemoveLinkCmd() = default;

  std::shared_ptr<Media const> media_;
  std::shared_ptr<Media const> mediaToRemove_;
  // Where the latest `execute` found the link in the list of `media`.
  std::size_t index_ = 0;
};

}  // namespace Orvanta
