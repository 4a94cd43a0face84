#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class Effect;
class Media;
class Track;

// Takes a time range out of the inside of one media on a track: the media keeps the part
// before the range, a clone of it trimmed to begin where the range ends is added to the track
// for the part after, and the range is left empty. Every media linked to the cut media is cut
// at the same place, each clone added to the track of the media it comes from, and the clones
// are linked to one another as their originals are. Made by `create(track, range)`; the range
// is in track time, from its start up to but excluding its end.
//
// `execute`, every step a sub-command of its own history:
//   1. finds the media: the one that contains or begins at the range's start must be the one
//      that contains or begins at its end, and must begin before the range; a media of
//      duration 0 inside a longer one is passed over, so the longer one is cut as it would be
//      without it (and the piece that would start where it starts is refused by the track);
//   2. per piece to make, the cut media first and then each linked media in link order: an
//      `EdgeModCloneCmd` (the clone takes the right edge modifications), the clone's start
//      trimmed directly to where the range ends (it lies on no track), and a
//      `MoveLeftEdgeModCmd` per edge group of each clone effect that begins before the clone
//      and goes on into it, clearing the whole time units of its left length;
//   3. a `TrimEndCmd` of the media to the range's start (its linked media follow), then a
//      `MoveRightEdgeModCmd` per edge group of each of its effects that begins inside it and
//      goes on past its new end;
//   4. an `AddMediaCmd` per clone at the range's end, then a `LinkCmd` of the first clone with
//      each further one.
// Undo and redo are those of the sub-commands; the start trim of a clone, made outside any,
// stays. `getCreatedMedias()` lists the clones, the cut media's first; a failed `execute` takes
// the clones it listed off the list again.
//
// Refusals, before any change: `ValueException<Range<OrvTime>>` carrying the range,
// "range for intramedia cut spans multiple medias" (the range's ends are in different media,
// or the range ends where its media ends), "intramedia cut range doesn't start in a media" and
// "trying to do an intramedia cut on clip boundries" (the range begins where its media
// begins); an empty track: `OrvantaException` "attempting to use a null track". After the
// clones are made, with every step undone first: a link that no longer refers to a media
// (`DanglingWeakPtrException<Media const>`), a linked media whose track range differs from the
// cut media's (`LinkException` carrying both ranges, the linked media's first), a linked media
// on no track (`DanglingWeakPtrException<Track const>`), and whatever a sub-command refuses.
// 64-bit sums and differences of times wrap.
//
// Written as `<IntraMediaCutCmd id="1" track="…" media="…" start="120" duration="10" />`, the
// media all zeros until the media is found.
class ORVANTA_EXPORT IntraMediaCutCmd
    : public CommandBase<IntraMediaCutCmd, MultiCommand, CommandCopying::kFresh> {
 public:
  using MediaList = std::vector<std::shared_ptr<Media const>>;

  static constexpr char kXmlName[] = "IntraMediaCutCmd";

  IntraMediaCutCmd(std::shared_ptr<Track const> track, Range<OrvTime> const& range);

  // The clones made, in the order made: the piece after the cut on the command's own track
  // first. Shared with the command, not copied; empty before the first `execute`, and kept
  // after an undo.
  std::shared_ptr<MediaList const> getCreatedMedias() const { return createdMedias_; }

  std::shared_ptr<Track const> const& track() const { return track_; }
  Range<OrvTime> const& range() const { return range_; }

  void xmlAttributes(XMLOptions& options) const override;

  // The range of `effect` of `media` in the media's own time (0 at its start on its track), in
  // whole time units truncated toward zero. A range of negative duration (an effect that runs
  // on for ever) ends at the largest 64-bit time.
  static Range<OrvTime> effectRangeInMedia(Media const& media, Effect const& effect);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  friend Copier;
  // A fresh copy (no name, a history of its own) but of the track and range alone: unlike a
  // fresh copy, no media found and a new, empty list of clones instead of this command's.
  IntraMediaCutCmd(IntraMediaCutCmd const& other);

  using Placement = std::pair<std::shared_ptr<Track const>, std::shared_ptr<Media const>>;

  // Steps 1 to 4 above.
  void cut() ORVANTA_UNDER_WRITE_LOCK;
  // Step 1 above: sets the media, or refuses.
  void checkCutRange();
  // The clone of `media` holding the part after the cut, made by the sub-commands of step 2.
  std::shared_ptr<Media const> makeCutClone(std::shared_ptr<Media const> const& media,
                                            OrvTime offset) ORVANTA_UNDER_WRITE_LOCK;
  // The clones of the media linked to the cut media, each with the track it goes to.
  void cutLinkedMedias(OrvTime offset, std::vector<Placement>& placements) ORVANTA_UNDER_WRITE_LOCK;
  void clearStraddlingLeftEdgeMods(std::shared_ptr<Media const> const& clone)
      ORVANTA_UNDER_WRITE_LOCK;
  void clearStraddlingRightEdgeMods(std::shared_ptr<Media const> const& media)
      ORVANTA_UNDER_WRITE_LOCK;
  void addCutClones(std::vector<Placement> const& placements,
                    OrvTime time) ORVANTA_UNDER_WRITE_LOCK;

  std::shared_ptr<Track const> track_;
  std::shared_ptr<Media const> media_;
  Range<OrvTime> range_;
  std::shared_ptr<MediaList> createdMedias_;
};

}  // namespace Orvanta
