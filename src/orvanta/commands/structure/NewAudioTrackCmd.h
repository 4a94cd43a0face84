#pragma once

#include <memory>

#include "orvanta/commands/structure/TrackCreationCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class AudioTrack;

// Makes an audio track at a position of the timeline's audio mixer, and takes it out again when
// undone (see `TrackCreationCmd`). Made by `create(index)`; -1 appends.
//
// Written as `<NewAudioTrackCmd id="1" audioTrack="…" removedATrack="…" removedATrackIndex="0" />`:
// the made track, and the track and position the latest undo recorded; the requested position
// is not written.
class ORVANTA_EXPORT NewAudioTrackCmd : public CommandBase<NewAudioTrackCmd, TrackCreationCmd> {
 public:
  static constexpr char kXmlName[] = "NewAudioTrackCmd";

  explicit NewAudioTrackCmd(int index = -1);

  // The track this command made; empty before the first `execute`.
  std::shared_ptr<AudioTrack const> audioTrack() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  std::shared_ptr<Track> makeTrack(CommandHandler& handler, int index) override;
  std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const override;

 private:
  friend Copier;
  // The same name and position, and a complete copy of the made track (its media copied, in
  // no mixer), or none when this command has not run; nothing recorded.
  NewAudioTrackCmd(NewAudioTrackCmd const& other);
};

}  // namespace Orvanta
