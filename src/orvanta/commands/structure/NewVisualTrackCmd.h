#pragma once

#include <memory>

#include "orvanta/commands/structure/TrackCreationCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class VisualTrack;

// Makes a visual track at a position of the timeline's visual mixer, and takes it out again when
// undone (see `TrackCreationCmd`). Made by `create(index)`; -1 appends.
//
// Written as `<NewVisualTrackCmd id="1" visualTrack="…" removedVTrack="…" removedVTrackIndex="0"
// />`: the made track, and the track and position the latest undo recorded; the requested position
// is not written.
class ORVANTA_EXPORT NewVisualTrackCmd : public CommandBase<NewVisualTrackCmd, TrackCreationCmd> {
 public:
  static constexpr char kXmlName[] = "NewVisualTrackCmd";

  explicit NewVisualTrackCmd(int index = -1);

  // The track this command made; empty before the first `execute`.
  std::shared_ptr<VisualTrack const> visualTrack() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  std::shared_ptr<Track> makeTrack(CommandHandler& handler, int index) override;
  std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const override;

 private:
  friend Copier;
  // The same name and position, and a complete copy of the made track (its media copied, in
  // no mixer), or none when this command has not run; nothing recorded.
  NewVisualTrackCmd(NewVisualTrackCmd const& other);
};

}  // namespace Orvanta
