#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Group;
class Media;
class Mixer;
class Track;

// Dissolves a `Group` that lies on a track of a mixer: the group leaves its track, and the media
// of its tracks that lie inside the part of its timeline the group shows (its window: from its
// trim-start amount, as long as the group) move onto the mixer's tracks at the timeline times
// where the group showed them. The media of the group's first track go to the track the group
// was on, those of each further group track to the next track below. Made by
// `create(mixer, group, trackFilter)`.
//
// Before the media of a group track move, room is made at the track they are bound for: when a
// track there would collide with the media of this or of a later group track, or the host's
// track filter rejects it, empty tracks are inserted before it (`NewTrackCmd`), as many as the
// position (counted from 1) of the last remaining group track that would collide, and at least
// one when the filter rejects it. Past the mixer's last track, new tracks are appended. An empty
// track filter accepts every track. A media that crosses an edge of the window is split there
// (`SplitCmd`) and only its piece inside moves; media that lie wholly outside the window, and
// the pieces outside, stay in the removed group. Every step runs through the command's own
// history (`RemoveMediaCmd` of the group, the splits, then per group track the track
// insertions, and per media its removal from the group track and its `AddMediaCmd` onto the
// mixer's track): undo puts the media back on the group's tracks, joins the split pieces again,
// takes out the inserted tracks and puts the group back on its track; redo repeats the steps
// and does not ask the track filter again. The media that move are found once per group
// track, at the first `execute`, in start order, every split made before the first media
// moves; a failed `execute` forgets what it found.
//
// Refusals (every step run before is undone first):
//   - an empty mixer or group: `OrvantaException` "attempting to use a null mixer" /
//     "attempting to use a null media", before any change;
//   - a group on no track: "attempting to remove a media with a null track"; on a track the
//     mixer does not hold: `IndexException` once a group track has media to place;
//   - a split refused on the links of the media it splits (see `SplitCmd`);
//   - two moving media linked to each other: "attempting to remove with null parent";
//   - a timeline time beyond the 64-bit range: `ValueException<OrvTime>` "ungrouped placement
//     is out of range" carrying the media's start in the group (the group's start when the
//     shift from the group's time is none); a window edge beyond it: `ValueException<double>`
//     "group window is out of range" carrying the edge;
//   - whatever the track filter throws.
//
// Written as `<UnGroupCmd id="1"  />`: neither the arguments nor the steps are written. A copy
// has the mixer, group, track filter and collected media, no name and a history of its own.
class ORVANTA_EXPORT UnGroupCmd
    : public CommandBase<UnGroupCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  // Whether the media of a group track may go onto `track`.
  using TrackFilter = std::function<bool(std::shared_ptr<Track const>)>;
  // The media of each group track that move, in start order.
  using Collected =
      std::map<std::shared_ptr<Track const>, std::vector<std::shared_ptr<Media const>>,
               std::owner_less<std::shared_ptr<Track const>>>;

  static constexpr char kXmlName[] = "UnGroupCmd";

  UnGroupCmd(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Group const> group,
             TrackFilter trackFilter);

  std::shared_ptr<Mixer const> mixer() const { return mixer_; }
  std::shared_ptr<Group const> group() const { return group_; }
  // What the first `execute` found to move; empty before it.
  Collected const& collected() const { return collected_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  // The steps of `execute`.
  void ungroup() ORVANTA_UNDER_WRITE_LOCK;

  // The media of `groupTrack` inside the window [windowStart, windowEnd), those across its
  // edges split there first; found and kept at the first request.
  std::vector<std::shared_ptr<Media const>> const& collect(
      std::shared_ptr<Track const> const& groupTrack, OrvTime windowStart,
      OrvTime windowEnd) ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<Mixer const> mixer_;
  std::shared_ptr<Group const> group_;
  TrackFilter trackFilter_;
  Collected collected_;
};

}  // namespace Orvanta
