#pragma once

#include <memory>

#include "orvanta/commands/structure/TrackCreationCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class ImageTrack;

// Makes an image track at a position of the timeline's visual mixer, and takes it out again when
// undone (see `TrackCreationCmd`). Made by `create(index)`; -1 appends.
//
// Written as `<NewImageTrackCmd id="1" imageTrack="…" removedITrack="…" removedITrackIndex="0" />`:
// the made track, and the track and position the latest undo recorded; the requested position
// is not written.
class ORVANTA_EXPORT NewImageTrackCmd : public CommandBase<NewImageTrackCmd, TrackCreationCmd> {
 public:
  static constexpr char kXmlName[] = "NewImageTrackCmd";

  explicit NewImageTrackCmd(int index = -1);

  // The track this command made; empty before the first `execute`.
  std::shared_ptr<ImageTrack const> imageTrack() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  std::shared_ptr<Track> makeTrack(CommandHandler& handler, int index) override;
  std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const override;

 private:
  friend Copier;
  // The same name and position, and a complete copy of the made track (its media copied, in
  // no mixer), or none when this command has not run; nothing recorded.
  NewImageTrackCmd(NewImageTrackCmd const& other);
};

}  // namespace Orvanta
