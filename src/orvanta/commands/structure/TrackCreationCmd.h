#pragma once

#include <memory>
#include <string_view>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/Command.h"
#include "orvanta/history/detail/Recorded.h"
#include "orvanta/timeline/RemoveTrackInfo.h"

namespace Orvanta {

class Mixer;
class Track;

// The base of the commands that make a new empty track at a position of a mixer
// (the instances of `NewTimelineTrackCmd`, `NewVisualTrackCmd`, `NewImageTrackCmd` and
// `NewAudioTrackCmd`, and those of `NewTrackCmd`, each a `CommandBase<Kind, TrackCreationCmd>`),
// which say how the track is made and which mixer it lives in. A copy shares the made track;
// what an undo recorded stays behind.
//
// `execute` makes the track through the handler at the requested position (-1 appends; 0 to
// the mixer's track count inserts there, the tracks from there on moving up by one) and keeps
// it; `unexecute` takes the kept track out of its mixer and records the mixer and the position
// it had; `reexecute` puts the recorded track back into the kind's mixer at the recorded
// position, without making a new one, so that later commands that refer to the track and its
// media stay valid. While the track is out, the command alone keeps it alive.
//
// The handler's refusals pass, before any change: an absent mixer (`AddRemoveException`), a
// position below -1 or above the track count (`ValueException<int>` "invalid index" carrying
// it), a track that no mixer holds ("trying to remove a track not on mixer"); undoing before
// any `execute` is refused with `OrvantaException` "attempting to use a null track", redoing
// before any undo the same way. A redo into a mixer the timeline shows passes the add-media guard
// first (`OrvantaException` "attempting to add a media whose source doesn't belong to the project"
// for a file whose source has left the bin since); as the history runs its steps, that is a redo
// run out of turn.
class ORVANTA_EXPORT TrackCreationCmd : public Command {
 public:
  bool execute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK final;
  bool unexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK final;
  bool reexecute(CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK final;

  // The requested position; -1 appends.
  int index() const { return index_; }
  // What the latest `unexecute` took out: the mixer, the track and its position; empty (index
  // 0) before the first.
  RemoveTrackInfo const& removed() const { return *removed_; }

 protected:
  explicit TrackCreationCmd(int index);

  // A new track of the kind placed at `index` by the handler.
  virtual std::shared_ptr<Track> makeTrack(CommandHandler& handler,
                                           int index) ORVANTA_UNDER_WRITE_LOCK = 0;
  // The mixer the kind's tracks are put back into.
  virtual std::shared_ptr<Mixer const> homeMixer(CommandHandler& handler) const
      ORVANTA_UNDER_WRITE_LOCK = 0;

  // The track made by the latest `execute`; empty before the first.
  std::shared_ptr<Track> const& createdTrack() const { return createdTrack_; }
  void setCreatedTrack(std::shared_ptr<Track> track);

  // Writes `<trackName>="…" <removedName>="…" <indexName>="0"`: the made track, the recorded
  // track and the recorded position.
  void writeTrackAttributes(XMLOptions& options, std::string_view trackName,
                            std::string_view removedName, std::string_view indexName) const;

 private:
  std::shared_ptr<Track> createdTrack_;
  detail::Recorded<RemoveTrackInfo> removed_;
  int index_;
};

}  // namespace Orvanta
