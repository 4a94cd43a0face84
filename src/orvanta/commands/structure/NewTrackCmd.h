#pragma once

#include <memory>
#include <type_traits>

#include "orvanta/commands/structure/TrackCreationCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"

namespace Orvanta {

class AudioMixer;
class AudioTrack;
class Mixer;
class Track;
class VisualMixer;
class VisualTrack;

// Makes a track at a position of a mixer, and takes it out again when undone (see
// `TrackCreationCmd`): the step by which composite commands give a new mixer its tracks.
//
// Instances:
//   - `NewTrackCmd<Mixer, Track>`, made by `create(mixer, index)`: a track of the kind the given
//     mixer takes (a visual track on the timeline's visual mixer, an audio track on its audio
//     mixer, a generic track on a named mixer or a group's mixer of the project), put back into
//     that mixer on redo; the handler refuses a mixer of another project with
//     `AddRemoveException` "unable to add track to mixer we don't own";
//   - `NewTrackCmd<AudioMixer, AudioTrack>` and `NewTrackCmd<VisualMixer, VisualTrack>`, made by
//     `create(index)`: an audio (visual) track on the timeline's audio (visual) mixer, as
//     `NewAudioTrackCmd` (`NewVisualTrackCmd`) makes it.
//
// Written as `<NewTrackCmd id="1" mixer="…" track="…" removedATrack="…"
// removedATrackIndex="0" />`: the given mixer (none for the audio and visual instances), the
// made track, and the track and position the latest undo recorded. A copy is whole: the same
// name, mixer and position, sharing the made track (not a copy).
template <typename M, typename T>
class ORVANTA_EXPORT NewTrackCmd : public CommandBase<NewTrackCmd<M, T>, TrackCreationCmd> {
 public:
  static constexpr char kXmlName[] = "NewTrackCmd";

  NewTrackCmd(std::shared_ptr<M const> mixer, int index) requires std::is_same_v<M, Mixer>;
  explicit NewTrackCmd(int index = -1) requires(!std::is_same_v<M, Mixer>);

  // The track this command made; empty before the first `execute`.
  std::shared_ptr<T> track() const;

  void xmlAttributes(XMLOptions& options) const override;

 protected:
  std::shared_ptr<Track> makeTrack(CommandHandler& handler,
                                   int index) ORVANTA_UNDER_WRITE_LOCK override;
  std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const
      ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<M const> targetMixer_;
};

extern template class ORVANTA_EXPORT NewTrackCmd<Mixer, Track>;
extern template class ORVANTA_EXPORT NewTrackCmd<AudioMixer, AudioTrack>;
extern template class ORVANTA_EXPORT NewTrackCmd<VisualMixer, VisualTrack>;

}  // namespace Orvanta
