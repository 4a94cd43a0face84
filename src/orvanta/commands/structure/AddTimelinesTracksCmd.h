#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"
#include "orvanta/history/detail/Recorded.h"

namespace Orvanta {

class AbstractVisualTrack;
class AudioMedia;
class AudioTrack;
class Timeline;
class VisualMedia;

// Places copies of the media of another timeline's tracks (the clip tracks) onto tracks of the
// project, by track maps: one of the two sub-commands that every `TrackMapCommand` owns, for
// visual tracks (T = `AbstractVisualTrack`, whose media are `VisualMedia`) or audio tracks
// (T = `AudioTrack`, `AudioMedia`).
//
// `execute` walks the track maps in the order they were added; for each, it lists the clip
// track's media of the kind in start order (before adding anything, so that a destination that
// is itself a clip track does not see its own copies), and for each media at start s makes a
// complete copy and adds it to the destination track at s + time with an `AddMediaCmd`, run
// through the composite's own history. `createdMedia` lists the copies of the latest
// `execute`. Undo and redo take the same copies off and put them back; a map added after the
// first `execute` is not applied by a redo.
//
// Refusals: `addTrackMap` with an empty track throws `OrvantaException` "attempting to use a
// null track", mapping nothing. A start that s + time takes out of the 64-bit range throws
// `ValueException<OrvTime>` "media start plus time offset is out of range" carrying s; the
// refusals of adding a copy pass (the project's guard, the track's admission, a collision).
// Whatever fails, the copies added so far are taken off again before the failure passes.
//
// Written as
//
//   <AddTimelinesTracksCmd id="1" time="1000" clip="…" >
//    <TrackMaps>
//     <Map clipTrack="…" destTrack="…"/>
//    </TrackMaps>
//   </AddTimelinesTracksCmd>
//
// with a "Map" line per track map in the order added (none without maps). A copy has the time,
// the clip timeline and the track maps, no name, a history of its own and no copies made.
template <typename T>
class ORVANTA_EXPORT AddTimelinesTracksCmd
    : public CommandBase<AddTimelinesTracksCmd<T>, MultiCommand, CommandCopying::kFresh> {
 public:
  using MediaKind = std::conditional_t<std::is_same_v<T, AudioTrack>, AudioMedia, VisualMedia>;
  // A clip track and its destination.
  using TrackMap = std::pair<std::shared_ptr<T const>, std::shared_ptr<T const>>;

  static constexpr char kXmlName[] = "AddTimelinesTracksCmd";

  // No track maps yet; `clipTimeline` is kept and written, never read.
  AddTimelinesTracksCmd(std::shared_ptr<Timeline const> clipTimeline, OrvTime time);

  // Appends a track map; the same clip track may be mapped more than once.
  void addTrackMap(std::shared_ptr<T const> clipTrack, std::shared_ptr<T const> destTrack);
  // Whether a map has this very clip track.
  bool hasMapping(std::shared_ptr<T const> const& clipTrack) const;
  // The destination of the first map of this very clip track; empty when there is none.
  std::shared_ptr<T const> mappedTrack(std::shared_ptr<T const> const& clipTrack) const;

  std::vector<TrackMap> const& trackMaps() const { return trackMaps_; }
  OrvTime time() const { return time_; }
  std::shared_ptr<Timeline const> const& clipTimeline() const { return clipTimeline_; }
  // The copies the latest `execute` made, in the order made.
  std::vector<std::shared_ptr<MediaKind>> const& createdMedia() const { return *createdMedia_; }

  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  OrvTime time_;
  std::shared_ptr<Timeline const> clipTimeline_;
  std::vector<TrackMap> trackMaps_;
  detail::Recorded<std::vector<std::shared_ptr<MediaKind>>> createdMedia_;
};

extern template class ORVANTA_EXPORT AddTimelinesTracksCmd<AbstractVisualTrack>;
extern template class ORVANTA_EXPORT AddTimelinesTracksCmd<AudioTrack>;

}  // namespace Orvanta
