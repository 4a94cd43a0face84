#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/MetaDataOwner.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Media;
class Timeline;
class Track;
template <typename T>
class Attribute;

// A copied portion of a timeline, ready to be put into a timeline again. The clipping owns a
// timeline of its own holding copies of the chosen media on copies of their tracks, shifted so
// that the clipping starts at time 0, and remembers for each copy track the index that the
// copied-from track had in its own mixer (indices are not renumbered from 0: copies of the
// third and fourth tracks of a mixer stand at 2 and 3).
//
// A clipping is complete when its constructor returns and never changes afterwards; only
// whoever takes its timeline out through `timeline()` edits that. It keeps every media it
// copied alive, with its copy, for as long as it lives.
//
// Not observable. Written as
//
//   <Clipping id="1"  >
//     <Timeline id="2"  >...</Timeline>     (two levels deeper than the clipping)
//   </Clipping>
//
// and, without a timeline, as an empty element. Its name, positions and copies are not
// written.
//
// Locking: the constructors take no lock of their own (the source timeline's operations lock
// as they need, and the shifts edit the clipping's own, not yet shared, timeline); they run
// inside a command or on a timeline no other thread changes. The accessors take none: nothing
// they read changes after construction.
class ORVANTA_EXPORT Clipping : public MetaDataOwner {
 public:
  // Tracks of the clipping's timeline to the index their copied-from track had in its mixer.
  using TrackPositions = std::map<std::shared_ptr<Track const>, int>;
  // Copied-from media to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;
  using MediaList = std::vector<std::shared_ptr<Media const>>;
  // Tracks compared by address.
  using TrackSet = std::set<std::shared_ptr<Track const>>;

  // A clipping of `timeline` as given (not copied) with a copy of `trackPositions`, bound to
  // `lock`, named `name`; no copies.
  Clipping(std::string const& name, std::shared_ptr<Timeline> timeline,
           TrackPositions const& trackPositions, std::weak_ptr<ThreadSafe const> lock);
  // Copies of exactly `medias` (`Timeline::copyPortion`), each on a copy of its own track,
  // shifted so that the earliest copy starts at 0; bound to the source timeline's project.
  // Throws `OrvantaException` "trying to make a clipping with no medias" when none was copied
  // (an empty list, or media on none of the timeline's tracks), `OrvantaException`
  // "attempting to use a null timeline" for an empty `timeline` and "attempting to use a null
  // media" for an empty media among `medias`; the copy's and the shift's refusals pass.
  Clipping(std::shared_ptr<Timeline const> const& timeline, MediaList const& medias,
           std::string const& name);
  // Copies of the media of `tracks` (and of the tracks linked to them) that collide with
  // `range`, each cut to `range` (`Timeline::copyPortion`). With `startAtRange` the copies
  // shift by minus the range's start, so that the clipping's time 0 is the start of the range
  // (a gap before the first media remains); otherwise the earliest copy starts at 0. A range
  // that copies nothing gives a clipping of the (possibly empty) copied timeline, without
  // positions or shift; no error. A shift that makes two copies on one track collide (a range
  // that starts before 0) throws the track's `CollisionException`. Throws `OrvantaException`
  // "attempting to use a null timeline" for an empty `timeline`.
  Clipping(std::shared_ptr<Timeline const> const& timeline, Range<OrvTime> const& range,
           TrackSet const& tracks, std::string const& name, bool startAtRange);
  // An empty clipping bound to `lock`: a new empty timeline of its own, no name attribute, no
  // positions.
  explicit Clipping(std::weak_ptr<ThreadSafe> const& lock);

  // Each form owned by a new shared pointer.
  static std::shared_ptr<Clipping> create(std::string const& name,
                                          std::shared_ptr<Timeline> timeline,
                                          TrackPositions const& trackPositions,
                                          std::weak_ptr<ThreadSafe const> lock);
  static std::shared_ptr<Clipping> create(std::shared_ptr<Timeline const> const& timeline,
                                          MediaList const& medias, std::string const& name);
  static std::shared_ptr<Clipping> create(std::shared_ptr<Timeline const> const& timeline,
                                          Range<OrvTime> const& range, TrackSet const& tracks,
                                          std::string const& name, bool startAtRange);
  static std::shared_ptr<Clipping> create(std::weak_ptr<ThreadSafe> const& lock);

  Clipping(Clipping const&) = delete;
  Clipping& operator=(Clipping const&) = delete;
  ~Clipping() override;

  // The clipping's own timeline (not a copy); empty only for a clipping made so.
  std::shared_ptr<Timeline> timeline() const;
  // The index stored for `track` of the clipping's timeline, or -1 when it has none (a track
  // of another timeline, a track of no mixer).
  int trackPosition(std::shared_ptr<Track const> const& track) const;

  // "Clipping", "track positions:" and one line per stored position in map order: a tab, the
  // track's address as the stream prints a pointer, " - " and the index; every line ends with
  // a line feed.
  std::string description() const override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  // The timeline at `indentation + 1`; nothing without a timeline.
  void xmlBody(XMLOptions& options, int indentation) const override;

 private:
  // Stores, for each copy track, the index of its copied-from track in `source`: in the audio
  // mixer, else the visual mixer, else the first named mixer (in `mixerNames` order) holding
  // it; -1 when no mixer holds it. A copied-from track met again keeps its first copy track.
  void recordTrackPositions(Timeline const& source);
  // The copies, earliest track start first.
  std::vector<std::shared_ptr<Media>> copiesByStart() const;
  // Moves each of `copies` by `offset` on its own track, in the order given, linked media not
  // carried along: earliest first, so that a copy moving left finds its room vacated.
  static void shift(std::vector<std::shared_ptr<Media>> const& copies, OrvTime offset);

  std::shared_ptr<Timeline> timeline_;
  std::shared_ptr<Attribute<std::string>> name_;
  TrackPositions trackPositions_;
  CopyMap copies_;
};

}  // namespace Orvanta
