#pragma once

#include <memory>

#include "orvanta/commands/structure/AddTimelinesTracksCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class AbstractVisualTrack;
class AudioTrack;
class Timeline;

// The base of the commands that place copies of another timeline's media (a source's or a
// clipping's, the clip timeline) onto the project's tracks at a time, by track maps: pairs of
// a clip track and a destination track, kept apart for visual and audio tracks. It owns the
// two sub-commands that do the copying (`AddTimelinesTracksCmd`, made with the command and
// never replaced), to which the maps go; the caller adds the maps before the project executes
// the command. A derived command's `executeCommands` runs them with `runTrackMaps` (the visual
// one, then the audio one, both recorded in its own history), with any steps of its own
// before or after, and gives its own description, clone and XML; the maps appear only in the
// sub-commands' XML.
//
// A copy made by the copy constructor shares the sub-commands, the time and the clip timeline
// with the command it was copied from, and the history too when the copy is whole.
class ORVANTA_EXPORT TrackMapCommand : public MultiCommand {
 public:
  // Appends a map to the sub-command of the tracks' kind (see
  // `AddTimelinesTracksCmd::addTrackMap`).
  void addTrackMap(std::shared_ptr<AbstractVisualTrack const> clipTrack,
                   std::shared_ptr<AbstractVisualTrack const> destTrack);
  void addTrackMap(std::shared_ptr<AudioTrack const> clipTrack,
                   std::shared_ptr<AudioTrack const> destTrack);
  // Whether a map of the kind has this very clip track.
  bool hasMapping(std::shared_ptr<AbstractVisualTrack const> const& clipTrack) const;
  bool hasMapping(std::shared_ptr<AudioTrack const> const& clipTrack) const;

  OrvTime time() const { return time_; }
  std::shared_ptr<Timeline const> const& clipTimeline() const { return clipTimeline_; }

 protected:
  // Makes both sub-commands with the clip timeline and the time.
  TrackMapCommand(std::shared_ptr<Timeline const> clipTimeline, OrvTime time);

  // The destination of the first map of the kind of this very clip track; empty when none.
  std::shared_ptr<AbstractVisualTrack const> mappedTrack(
      std::shared_ptr<AbstractVisualTrack const> const& clipTrack) const;
  std::shared_ptr<AudioTrack const> mappedTrack(
      std::shared_ptr<AudioTrack const> const& clipTrack) const;

  // Runs the visual sub-command, then the audio one, through this command's history.
  void runTrackMaps() ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<AddTimelinesTracksCmd<AbstractVisualTrack>> const& visualTracksCmd() const {
    return visualTracksCmd_;
  }
  std::shared_ptr<AddTimelinesTracksCmd<AudioTrack>> const& audioTracksCmd() const {
    return audioTracksCmd_;
  }

 private:
  std::shared_ptr<AddTimelinesTracksCmd<AbstractVisualTrack>> visualTracksCmd_;
  std::shared_ptr<AddTimelinesTracksCmd<AudioTrack>> audioTracksCmd_;
  OrvTime time_;
  std::shared_ptr<Timeline const> clipTimeline_;
};

}  // namespace Orvanta
