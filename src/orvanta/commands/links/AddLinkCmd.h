#pragma once

#include <memory>

#include "orvanta/commands/links/detail/LinkEntryCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Adds one directional link: the link list of `media` gains the entry of `mediaToAdd`
// through the handler's `addLink`; the list of `mediaToAdd` is not touched. Undo is the
// handler's `removeLink` of the same two. Made by `create(media, mediaToAdd)`.
//
// The media's refusals pass, before any change (`ValueException<std::shared_ptr<Media const>>`
// carrying `mediaToAdd`: see `Media::addLink` and `Media::removeLink`), and the handler's: an
// empty media (`OrvantaException` "attempting to use a null media").
//
// Written as `<AddLinkCmd id="1" media="…" mediaToAdd="…" />`.
class ORVANTA_EXPORT AddLinkCmd : public detail::LinkEntryCmd<AddLinkCmd> {
 public:
  static constexpr char kXmlName[] = "AddLinkCmd";
  static constexpr char kLinkedAttribute[] = "mediaToAdd";

  using LinkEntryCmd::LinkEntryCmd;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
