#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/commands/clipboard/detail/CopyClippingCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Media;
class Timeline;

// Copies a selection of media of a timeline into a new `Clipping` and puts it on the project's
// clipboard (the handler's `addClipping`); undo takes it off again. The clipping holds a copy
// of each selected media on a copy of its track, moved so that the earliest copy starts at 0.
// Made by `create(timeline, media, name)`.
//
// Redo copies again: a new clipping of the media as they are at that moment, which the command
// holds from then on.
//
// Throws, before any change, `OrvantaException` "trying to make a clipping with no medias"
// when no selected media lies on the timeline's tracks (an empty selection among them), and
// "attempting to use a null media" when the selection holds an empty media.
//
// Written as `<CopySelectClippingCmd id="1"  />`. A clone holds the same media, timeline and
// name, and shares the current clipping.
class ORVANTA_EXPORT CopySelectClippingCmd : public detail::CopyClippingCmd<CopySelectClippingCmd> {
 public:
  static constexpr char kXmlName[] = "CopySelectClippingCmd";

  CopySelectClippingCmd(std::shared_ptr<Timeline const> timeline,
                        std::vector<std::shared_ptr<Media const>> const& media,
                        std::string const& name);

  std::vector<std::shared_ptr<Media const>> const& media() const { return media_; }

 protected:
  std::shared_ptr<Clipping> makeClipping(std::string const& name) const override;

 private:
  std::vector<std::shared_ptr<Media const>> media_;
};

}  // namespace Orvanta
