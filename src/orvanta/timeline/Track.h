#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/EffectableForwarding.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ConstRIterator.h"
#include "orvanta/model/IndexingIterator.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ObserverRoster.h"
#include "orvanta/timeline/NestedSubTimeline.h"
#include "orvanta/timeline/Pair.h"
#include "orvanta/timeline/TrackMediaTree.h"
#include "orvanta/timeline/TrackSubSection.h"

namespace Orvanta {

class ConstTrackDispatcher;
class Effect;
class Media;
class MediaState;
class Mixer;
class ParentedMediaEditor;
class Source;
class TrackAddObserver;
class Transition;
class TrackDispatcher;
template <typename T>
class Attribute;

class ORVANTA_EXPORT Track;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT EffectableForwarding<Track, EffectableReads::kCountAndList>;

// The base of every kind of track: media placed at their start times, never overlapping.
//
// A track keeps its media in one store, a `TrackMediaTree` keyed by each media's track start
// that also holds each media's end, and only the track changes it: a media it holds changes its
// range only through the track (its timing edits are reached only through the track's edits
// below, and a media on no track through `ParentlessMediaEditor`), and the track moves the
// media's entry with each edit. So the media at a time, the neighbours, the collisions and the
// end are found, and media placed, taken off and edited, in logarithmic time anywhere on the
// track. Invariants, kept by the insertion, the removal and the edits below:
//   - each media is stored under its own track range, at most one media per start;
//   - its parent track is this track and its time-converter parent is this track;
//   - no two media collide: track ranges are half-open, and two media collide when the
//     intersection of their track ranges is longer than 0 (touching media never collide, a
//     media of duration 0 collides with nothing by its range; it still takes its start, so no
//     other media may be stored there);
//   - each media ends within 64-bit time: a placement, edit or restore whose range ends past
//     the largest time throws `OrvantaException` "media track range ends past the largest
//     time" before anything changes.
// Each kind admits the media kinds it takes (`addMedia`) and then places them with
// `addMediaSansTypeCheck`. A media on a track changes its timing only through the track
// (`move`, `trimStart`, `trimEnd`, `stretch`, `restoreMediaState`), which checks the new range
// first; a refused insertion, removal or edit throws before anything changes.
//
// The track also owns its effects (its list, through `EffectableForwarding`; track effects
// have no parent and no time converter), its ident attribute and its metadata, knows its mixer by
// weak pointer and tells its add observers (the mixer) of every media stored or taken off. Its own
// time is its parent's time. It is written as one element:
//
//   <GenericTrack id="1">
//    <Effects>...</Effects>          (only with effects)
//    <Attributes>...</Attributes>
//    <MetaData>...</MetaData>        (only with metadata)
//    <Medias>
//     (each media, in start order)
//    </Medias>
//   </GenericTrack>
//
// A track must be owned by a shared pointer before it takes or gives up a media, dispatches, or
// reports a change while an update collection is open: those hand out the track's own shared
// pointer (`std::bad_weak_ptr` otherwise, before anything changes).
//
// Locking: the queries, the portions, the const effect reads `numEffects` and `allEffects`, the
// time conversions and the XML take the project's read lock for their duration (the const
// media and effect iterators for their lifetime); mutators and the mutable iterators take
// none: they run under the project's write lock, held by the command, and may read under it.
// `attachAddObserver` and `detachAddObserver` change a const track and take no lock either.
class ORVANTA_EXPORT Track : public NestedSubTimeline,
                             public EffectableForwarding<Track, EffectableReads::kCountAndList>,
                             public Cloneable,
                             public std::enable_shared_from_this<Track>,
                             public ObservableForwarding {
 public:
  // Start time to media, in ascending start order, read as a `std::map` is (`->first` the start,
  // `->second` the media). Any change of the track's media (a placement, a removal, an edit)
  // invalidates every iterator into it; a copy is an independent store.
  using MediaMap = TrackMediaTree;
  using MediaList = CollisionException::MediaList;
  using MutableMediaList = std::vector<std::shared_ptr<Media>>;
  // Media compared by address: a media is in the set when the set holds that very object.
  using MediaSet = std::set<std::shared_ptr<Media const>>;
  // Walk the media in start order; each keeps the project read-locked while it or a copy lives.
  using ConstMediaIterator = ConstIterator<MediaMap>;
  using ConstMediaRIterator = ConstRIterator<MediaMap>;
  // Media copied to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;
  using EffectIterator = IndexingIterator<Effectable, std::shared_ptr<Effect>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstEffectIterator = IndexingIterator<Effectable const, std::shared_ptr<Effect const>>;

  // Forgets the add observers without telling them and lets go of its media. Each media it
  // still holds keeps its (now expired) parent track but loses its time-converter parent, so
  // that a media outliving its track never converts time through it. Takes no lock.
  ~Track() override;

  // A track of the same kind made by its copy constructor, owned by the caller: the same
  // project lock, clones of the effects, of the ident and of the metadata; no media, no
  // observers, no mixer, no time-converter parent. The caller wraps it in a shared pointer and
  // completes it with `setupSharedClone` on this track.
  [[nodiscard]] Track* clone() const override = 0;
  // Adds a shared clone of each media of this track, in start order, to `clone` through its
  // `addMedia` at the copy's track start, so the kind's admission and the collision rule
  // apply. Links between the media are not carried over.
  virtual void setupSharedClone(std::shared_ptr<Track> const& clone) const;

  // Calls the one operation of `dispatcher` that names this track's kind with a shared
  // pointer to this track.
  virtual void receiveDispatcher(TrackDispatcher* dispatcher) = 0;
  virtual void receiveDispatcher(ConstTrackDispatcher* dispatcher) const = 0;

  // ---- Media

  // Admits the media kinds the track takes and places them (`addMediaSansTypeCheck`); other
  // kinds throw `TypeException` naming the kind and the track.
  virtual void addMedia(std::shared_ptr<Media> media, OrvTime startTime) = 0;

  // Places `media` with its track start at `startTime`, whatever its kind: stores it under the
  // range it takes there (`Media::trackRangeWithTrackStart`: a unified media whose halves start
  // apart is placed with both at `startTime`, and so grows), sets its track start (the media
  // notifies), its parent track and its time-converter parent, tells each add observer in
  // order (`onTrackAddMedia`), then reports the change once. Throws, before any change:
  //   - `CollisionException` "Collision exception." carrying the colliding media in start
  //     order, `media` and `startTime`, when that range collides with media of the track, or
  //     another media is stored at `startTime`;
  //   - `OrvantaException` "a half of a unified media cannot lie on a track" for a half of a
  //     unified media (only the unified media is placed);
  //   - `ValueException<std::shared_ptr<Media>>` "trying to edit parented media like a
  //     parentless media" when the media's parent track is alive (it lies on a track);
  //   - `OrvantaException` "a group cannot contain itself" when this track lies in the mixer of
  //     the media (a group) or of a group inside it, at any depth;
  //   - `OrvantaException` "groups nested too deeply" when the media, or a media inside it, would
  //     stand deeper than `kMaxGroupNesting`.
  virtual void addMediaSansTypeCheck(std::shared_ptr<Media> media, OrvTime startTime);

  // Takes `media` off the track: with `removeLinked`, every media linked to it leaves its own
  // track first (`removeMedia(linked, false)` on that track; a linked media on no track is
  // passed over); then its parent track and time-converter parent are cleared, each add
  // observer is told in order (`onTrackRemoveMedia`) and the change is reported once. Throws,
  // before any change, `ValueException<std::shared_ptr<Media>>` "can't find media to remove"
  // when this very media is not stored at its track start, and, with `removeLinked`,
  // `OrvantaException` "dead link when removing a media from a track" when one of its links
  // no longer refers to a living media.
  void removeMedia(std::shared_ptr<Media> const& media, bool removeLinked);

  // The media of the track that collide with `range` and are not in `ignored`, in start
  // order. Read-locked.
  std::shared_ptr<MediaList> mediasIntersectingRange(Range<OrvTime> const& range,
                                                     MediaSet const& ignored) const;
  // The same, ignoring only `ignored` (an empty pointer ignores nothing).
  std::shared_ptr<MediaList> mediasIntersectingRange(Range<OrvTime> const& range,
                                                     std::shared_ptr<Media const> ignored) const;
  // The same, ignoring the media of `ignored`.
  std::shared_ptr<MediaList> mediasIntersectingRange(Range<OrvTime> const& range,
                                                     MediaList const& ignored) const;
  // The same as mutable media, for code under the project's write lock.
  std::shared_ptr<MutableMediaList> mediasIntersectingRange(Range<OrvTime> const& range,
                                                            std::shared_ptr<Media const> ignored);
  // Whether any media of the track collides with `range`. Read-locked.
  bool intersectionAtRange(Range<OrvTime> const& range) const;

  // Whether this very media is stored at its current track start (false for an empty media).
  // Read-locked.
  bool hasMedia(std::shared_ptr<Media const> const& media) const;

  // ---- Queries, read-locked; none throws for a track without media or a time between media

  // The media at `t`: (m, m) when `t` lies strictly inside m; at a cut, `first` is the media
  // that ends at `t` and `second` the one that starts there, each empty where there is none;
  // (empty, empty) in a gap, before the first media and after the last. A media of duration 0
  // at `t` counts as starting there; one that lies before `t` inside a longer media does not
  // hide that media.
  Pair<std::shared_ptr<Media const>> mediaAtTime(OrvTime t) const;
  Pair<std::shared_ptr<Media>> mediaAtTime(OrvTime t);

  // The media of `media`'s track that ends exactly where `media` starts (`leftOfMedia`), or
  // that starts exactly where it ends (`rightOfMedia`); empty when there is none or `media`
  // lies on no track; media of duration 0 in between are passed over. Read-locked on that
  // track.
  static std::shared_ptr<Media const> leftOfMedia(std::shared_ptr<Media const> const& media);
  static std::shared_ptr<Media const> rightOfMedia(std::shared_ptr<Media const> const& media);
  // Those neighbours as transitions; empty when the neighbour is missing or not a transition.
  static std::shared_ptr<Transition const> leftTransition(
      std::shared_ptr<Media const> const& media);
  static std::shared_ptr<Transition const> rightTransition(
      std::shared_ptr<Media const> const& media);

  // The media in start order. The iterators of a mutable track take no lock and give the
  // entries read-only (a media changes its place only through the track); the const ones keep
  // the project read-locked while they live. Any change of the track's media invalidates them
  // all: a walk that changes the track lists what it changes first.
  MediaMap::const_iterator mediaBegin();
  MediaMap::const_iterator mediaEnd();
  MediaMap::const_reverse_iterator mediaRBegin();
  MediaMap::const_reverse_iterator mediaREnd();
  ConstMediaIterator mediaBegin() const;
  ConstMediaIterator mediaEnd() const;
  // From the last media to the first.
  ConstMediaRIterator mediaRBegin() const;
  ConstMediaRIterator mediaREnd() const;
  // At the first media starting at `t` or later (`lower_bound`), or later than `t`
  // (`upper_bound`); the end when there is none.
  ConstMediaIterator lower_bound(OrvTime t) const;
  ConstMediaIterator upper_bound(OrvTime t) const;

  int numMedias() const;
  // Every media, in start order.
  std::shared_ptr<MediaList> allMedias() const;

  // Whether any media shows `source` (`Media::isInstanceOf`), and every media that does, in
  // start order.
  bool hasInstanceOf(std::shared_ptr<Source const> const& source) const;
  std::shared_ptr<MediaList> instancesOf(std::shared_ptr<Source const> const& source) const;

  // ---- Portions, read-locked

  // The media that collide with `range`, in start order, each with the part of its track
  // range inside `range`.
  std::shared_ptr<TrackSubSection<Media>> mediaSubSection(Range<OrvTime> const& range) const;

  // A new track of this kind (`clone`: effects, ident, metadata and the kind's own state, no
  // media) holding a shared clone of each of `medias`, in that order, at its track start; the
  // kind's admission and the collision rule apply. Each media copied is entered in `copies`
  // (when given) with its copy, replacing an earlier entry. A refused copy throws, and the new
  // track is dropped; `copies` keeps what was entered before. An empty media among `medias` is
  // refused first, with `OrvantaException` "attempting to use a null media".
  std::shared_ptr<Track> copyPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                     CopyMap* copies) const;
  // The same with the media that collide with `range`, each copy cut to the part inside
  // `range` (through `ParentlessMediaEditor`). An edge modification group of the copy is kept,
  // at the length the copied media had, when `range` holds the whole edge of that group, and
  // emptied (length 0, no modifications) when the cut runs through it.
  std::shared_ptr<Track> copyPortion(Range<OrvTime> const& range, CopyMap* copies) const;

  // The store itself, read-only: for the kinds and for code under the project's lock.
  MediaMap const& mediaMap() const;

  // ---- Editing a media of the track
  //
  // Each edit asks the media for the track range the edit would give it, checks that range
  // (below), lets the media edit itself (the media notifies; the track does not) and re-keys
  // the media when its start moved. With `alsoLinked`, every media linked to it is checked
  // against the same new range on its own track first, and edited the same way afterwards.
  // Refusals before any change:
  //   - `ValueException<std::shared_ptr<Media const>>` "media not found in track" when this
  //     very media is not stored at its track start;
  //   - `CollisionException` "Collision exception." carrying every colliding media (this
  //     track's first, then each linked media's in link order), the media and the new start;
  //   - with `alsoLinked`: `DanglingWeakPtrException<Media const>` for a dead link,
  //     `DanglingWeakPtrException<Track const>` for a linked media on no track, and
  //     `LinkException` carrying both track ranges when a linked media's range is not the
  //     media's;
  //   - the media's own refusal of the offset or factor.
  // Once the media is edited, a refusal of a linked media's own editor is swallowed: for a
  // move or a trim it ends the linked pass (the linked media edited before keep their edits),
  // for a stretch it skips that linked media.

  // Moves the media by `offset`.
  void move(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked);
  // Trims the media's start by `offset` (re-keyed).
  void trimStart(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked);
  // Trims the media's end by `offset` (the key stays).
  void trimEnd(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked);
  // Stretches the media to the exact scalar `factor` (the media's nearest whole-duration one);
  // returns its new scalar as a double. The key stays.
  double stretch(std::shared_ptr<Media const> const& media, SafeRational factor, bool alsoLinked);
  // The same with a double scalar; returns what the media's `stretch` returns.
  double stretch(std::shared_ptr<Media const> const& media, double factor, bool alsoLinked);

  // Puts `media` back to a saved timing state and re-keys it; linked media are not touched.
  // The range checked is the one the media takes from the state (`Media::trackRangeWithState`:
  // a unified media's is its halves' from their part states). Throws, before any change, in
  // this order: `OrvantaException` "attempting to restore a null media state" for a null
  // state; `ValueException<std::shared_ptr<Media const>>` "media not found in track" when the
  // media is not stored on this track; what the media refuses of the state
  // (`Media::trackRangeWithState`: a state of another kind, a timing outside its source; a
  // unified media: a part state a half refuses, halves of different ranges); as a media
  // constructor refuses it, `ValueException<OrvTime>` "invalid media duration" for a range of
  // negative duration; the refusal of a range past the largest time (see the invariants); a
  // `CollisionException` carrying the colliding media, `media` and the range's start when the
  // range is taken; then the media's own refusal of the state.
  void restoreMediaState(std::shared_ptr<Media> const& media,
                         std::shared_ptr<MediaState> const& state);

  // ---- Observers and parents (no notification)

  // Appends `observer` (the same one may stand in the list more than once).
  virtual void attachAddObserver(TrackAddObserver* observer) const;
  // Removes every occurrence of `observer`.
  virtual void detachAddObserver(TrackAddObserver* observer) const;

  virtual std::weak_ptr<Mixer const> parentMixer() const;
  virtual void setParentMixer(std::weak_ptr<Mixer const> mixer);

  // Observers attach to the track's own subject (`ObservableForwarding`). Reports one change
  // of the track: nothing while its notifications are disabled; the track handed to an open
  // update collection; otherwise its observers notified (through the notification delay).
  void reportChange() const;

  // ---- Effects, forwarded to the track's list (`EffectableForwarding`): each change reports
  //      once, a refused one (the list's exceptions) reports nothing; `numEffects` and
  //      `allEffects` are read-locked, `effectAtIndex` is not. Track effects get no parent and
  //      no time converter.

  ConstEffectIterator effectBegin() const;
  ConstEffectIterator effectEnd() const;
  EffectIterator effectBegin();
  EffectIterator effectEnd();

  // ---- Time: the track's own time is its parent's (the conversions, `NestedSubTimeline`); the
  //      mixer that holds the track sets its time-converter parent

  // ---- Temporal, read-locked: 0 for a track without media, else the first media's start,
  //      the furthest end of its media (a media of duration 0 inside a longer one does not
  //      shorten the track), and their difference

  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;

  // ---- XML

  // "Track"; each kind writes its own name. No attributes: the element carries only its
  // identifier (`NestedSubTimeline`).
  void xmlName(XMLOptions& options) const override;
  // The ident attribute's element, with name="ident" (the image track writes nothing).
  void xmlOfAttributes(XMLOptions& options, int indentation) const override;
  // The parameters, effects, attributes and metadata blocks, then "<Medias>", each media one
  // level deeper in start order, and "</Medias>" (also for a track without media).
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // An empty track bound to `projectMutex`, with an empty ident.
  explicit Track(std::weak_ptr<ThreadSafe const> projectMutex);
  // See `clone`.
  Track(Track const& other);
  Track& operator=(Track const&) = delete;

  // The sub-section of `range` (`mediaSubSection`) with each media viewed as a T, empty where
  // it is not one; the caller holds the project's read lock. Instances for `Media`,
  // `AudioMedia` and `VisualMedia`.
  template <typename T>
  std::shared_ptr<TrackSubSection<T>> sectionOf(Range<OrvTime> const& range) const;

 private:
  using LinkedEdit = std::function<void(Track& track, std::shared_ptr<Media> const& linked)>;

  // The stored media object itself when `media` is stored at its track start, else empty.
  std::shared_ptr<Media> findMedia(std::shared_ptr<Media const> const& media) const;
  // The media that a media placed at `range` would run into, `ignored` aside, in start
  // order: those its range collides with, and the one stored at its start. Refuses a range
  // whose end is no 64-bit time (see the invariants).
  MediaList placementCollisions(Range<OrvTime> const& range, Media const* ignored) const;
  // `placementCollisions` of `newRange` for `media` here and, with `alsoLinked`, for each
  // linked media on its own track.
  MediaList collidingMedia(std::shared_ptr<Media const> const& media,
                           Range<OrvTime> const& newRange, bool alsoLinked) const;
  // Checks an edit of `media` to `newRange` (see the editing section) and returns the stored
  // media.
  std::shared_ptr<Media> checkEdit(std::shared_ptr<Media const> const& media,
                                   Range<OrvTime> const& newRange, bool alsoLinked) const;
  // The media a link refers to and the track that holds it; throws the dangling-pointer
  // exceptions of the editing section.
  static std::pair<std::shared_ptr<Media>, std::shared_ptr<Track>> linkedMediaAndTrack(
      std::weak_ptr<Media> const& link);
  // Keeps or empties each edge modification group of `copy`, the copy of `copied` cut to
  // `range` (see `copyPortion`).
  static void clipEdgeModifications(Range<OrvTime> const& range, Media const& copied, Media& copy);

  // Gives the entry kept under `oldStart` the track range `media` has after an edit, moving it
  // among the others when its start changed. Allocates nothing. The edit's range was checked
  // first, so the store takes it; throws `OrvantaFatalException` when it does not, which only a
  // media whose edit gave it another range than its preview can cause.
  void followEdit(OrvTime oldStart, Media const& media);
  // The link at `position` of `media`'s own list, or null past its end. Links are read by
  // position from the live list, which edits of the linked media leave alone: nothing is
  // copied, so that an edit, and the undo of one, needs no memory.
  static std::weak_ptr<Media> const* linkAt(Media& media, std::size_t position);
  // When `alsoLinked`, runs `edit` on each media linked to `media`, with the track that holds
  // it: the first library refusal ends the pass, or (`skipRefused`) skips that media only.
  // Either way the refusal is swallowed.
  static void editLinked(Media& media, bool alsoLinked, bool skipRefused, LinkedEdit const& edit);

  // A move or trim of the editor (`ParentedMediaEditor::move`, `trimStart`, `trimEnd`).
  using OffsetEdit = void (ParentedMediaEditor::*)(OrvTime offset);
  // Edits `media` by `offset` as `edit` says, keeps it stored at its new start, and when
  // `alsoLinked` edits its linked media the same way on their tracks; the first of them to
  // refuse ends the pass.
  void applyOffsetEdit(std::shared_ptr<Media> const& media, OffsetEdit edit, OrvTime offset,
                       bool alsoLinked);
  SafeRational applyRationalStretch(std::shared_ptr<Media> const& media, SafeRational factor,
                                    bool alsoLinked);
  double applyStretch(std::shared_ptr<Media> const& media, double factor, bool alsoLinked);

  MediaMap medias_;
  mutable detail::ObserverRoster<TrackAddObserver> addObservers_;
  std::weak_ptr<Mixer const> parentMixer_;
};

extern template ORVANTA_EXPORT std::shared_ptr<TrackSubSection<AudioMedia>>
Track::sectionOf<AudioMedia>(Range<OrvTime> const& range) const;
extern template ORVANTA_EXPORT std::shared_ptr<TrackSubSection<Media>> Track::sectionOf<Media>(
    Range<OrvTime> const& range) const;
extern template ORVANTA_EXPORT std::shared_ptr<TrackSubSection<VisualMedia>>
Track::sectionOf<VisualMedia>(Range<OrvTime> const& range) const;

// The refusals that carry a track, which hosts catch: instantiated and exported once by the
// library, so that a host catches the type the library throws.
extern template class ORVANTA_EXPORT ValueException<std::shared_ptr<Track const>>;

}  // namespace Orvanta
