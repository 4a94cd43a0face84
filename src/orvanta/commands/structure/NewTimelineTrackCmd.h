#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "orvanta/commands/structure/TrackCreationCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class AudioTrack;
class ImageTrack;
class Mixer;
class Track;
class VisualTrack;

// Makes a track of kind `T` at a position of the timeline's mixer for that kind (the visual
// mixer for visual and image tracks, the audio mixer for audio tracks), and takes it out again
// when undone (see `TrackCreationCmd`). Made by `create(index)`; -1 appends. Its instances are
// named below: `NewVisualTrackCmd`, `NewImageTrackCmd` and `NewAudioTrackCmd`.
//
// Written as `<NewAudioTrackCmd id="1" audioTrack="…" removedATrack="…" removedATrackIndex="0"
// />`, and likewise `<NewImageTrackCmd id="1" imageTrack="…" removedITrack="…"
// removedITrackIndex="0" />` and `<NewVisualTrackCmd id="1" visualTrack="…" removedVTrack="…"
// removedVTrackIndex="0" />`: the made track, and the track and position the latest undo
// recorded; the requested position is not written.
template <typename T>
class ORVANTA_EXPORT NewTimelineTrackCmd
    : public CommandBase<NewTimelineTrackCmd<T>, TrackCreationCmd> {
 public:
  static constexpr std::string_view kXmlName = std::is_same_v<T, AudioTrack> ? "NewAudioTrackCmd"
                                               : std::is_same_v<T, ImageTrack>
                                                   ? "NewImageTrackCmd"
                                                   : "NewVisualTrackCmd";

  explicit NewTimelineTrackCmd(int index = -1);

  // The track this command made; empty before the first `execute`.
  std::shared_ptr<T const> audioTrack() const requires std::is_same_v<T, AudioTrack>;
  std::shared_ptr<T const> imageTrack() const requires std::is_same_v<T, ImageTrack>;
  std::shared_ptr<T const> visualTrack() const requires std::is_same_v<T, VisualTrack>;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  std::shared_ptr<Track> makeTrack(CommandHandler& handler,
                                   int index) ORVANTA_UNDER_WRITE_LOCK override;
  std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const
      ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend typename NewTimelineTrackCmd::Copier;
  // A whole copy (the same name and position; nothing recorded) except for the made track: a
  // complete copy of it (its media copied, in no mixer) where a whole copy would share it, or
  // none when this command has not run.
  NewTimelineTrackCmd(NewTimelineTrackCmd const& other);

  std::shared_ptr<T const> madeTrack() const;
};

using NewAudioTrackCmd = NewTimelineTrackCmd<AudioTrack>;
using NewImageTrackCmd = NewTimelineTrackCmd<ImageTrack>;
using NewVisualTrackCmd = NewTimelineTrackCmd<VisualTrack>;

extern template class ORVANTA_EXPORT NewTimelineTrackCmd<AudioTrack>;
extern template class ORVANTA_EXPORT NewTimelineTrackCmd<ImageTrack>;
extern template class ORVANTA_EXPORT NewTimelineTrackCmd<VisualTrack>;

}  // namespace Orvanta
