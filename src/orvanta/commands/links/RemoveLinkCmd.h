#pragma once

#include <cstddef>
#include <memory>

#include "orvanta/commands/links/detail/LinkEntryCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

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
class ORVANTA_EXPORT RemoveLinkCmd : public detail::LinkEntryCmd<RemoveLinkCmd> {
 public:
  static constexpr char kXmlName[] = "RemoveLinkCmd";
  static constexpr char kLinkedAttribute[] = "mediaToRemove";

  using LinkEntryCmd::LinkEntryCmd;

 protected:
  void perform(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;
  void reverse(CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // Where the latest `execute` found the link in the list of `media`.
  std::size_t index_ = 0;
};

}  // namespace Orvanta
