#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/effects/model/EffectableForwarding.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/GroupMixer.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/IndexingIterator.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ObserverRoster.h"
#include "orvanta/timeline/NestedSubTimeline.h"
#include "orvanta/timeline/RemoveTrackInfo.h"
#include "orvanta/timeline/TrackAddObserver.h"

namespace Orvanta {

class AudioTrack;
class Effect;
class GenericTrack;
class Group;
class ImageTrack;
class Media;
class MixerAddObserver;
class Source;
class Timeline;
class Track;
class VisualTrack;
template <typename T>
class Attribute;

class ORVANTA_EXPORT Mixer;
// Declared before the class derives from it: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT EffectableForwarding<Mixer, EffectableReads::kAll>;

// The base of every mixer (the generic, visual and audio mixers): an ordered list of tracks,
// index 0 first.
//
// Invariants, kept by the operations below: every track in the list has this mixer as its
// parent mixer, this mixer as its time-converter parent and this mixer among its add
// observers; a track the mixer lets go of loses all three. The list holds only the track kinds
// the mixer's kind admits (`addTrack`), so the kinds hand out their tracks by their own type.
// A track that already stands in a mixer (this one or another) is refused.
//
// A mixer has at most one living parent: the timeline that registered it or the group whose
// own mixer it is. It relays its tracks' media changes (as their `TrackAddObserver`) to its own
// add observers (the timeline), together with the tracks it takes in and lets go of, in the
// order `MixerAddObserver` gives; the relays never notify. Beside the tracks it owns its
// effects (no parent, no time converter), an ident attribute that it does not write, and its
// metadata. Its time is its parent's time.
//
// A mixer must be owned by a shared pointer before it takes in or lets go of a track, relays,
// or reports a change while an update collection is open: those hand out its own shared
// pointer (`std::bad_weak_ptr` otherwise).
//
// A group knows its own mixer only as a `GroupMixer`, which every mixer is.
//
// Written as one element whose body always holds the tracks block:
//
//   <GenericMixer id="1"  >
//    <Effects>...</Effects>       (only with effects)
//    <MetaData>...</MetaData>     (only with metadata)
//    <Tracks>
//     (each track, in list order)
//    </Tracks>
//   </GenericMixer>
//
// Locking: the queries (`numTracks`, `indexForTrack`, the const `trackAtIndex`, `hasTrack`,
// the times, the const parent getters, the media queries), `numEffects`, `allEffects`, the
// const `effectAtIndex`, the time conversions and the XML take the project's read lock for
// their duration; the const iterators and the list of `allMedias` keep it while they live.
// Changes take none: they run under the project's write lock, held by the command. The
// observer lists of a const mixer change without a lock too.
class ORVANTA_EXPORT Mixer : public NestedSubTimeline,
                             public EffectableForwarding<Mixer, EffectableReads::kAll>,
                             public Cloneable,
                             public std::enable_shared_from_this<Mixer>,
                             public TrackAddObserver,
                             public ObservableForwarding,
                             public GroupMixer {
 public:
  // Media copied to their copies.
  using CopyMap = std::map<std::shared_ptr<Media const>, std::shared_ptr<Media>>;
  // Tracks compared by address.
  using TrackSet = std::set<std::shared_ptr<Track const>>;
  // The media given to a portion copy, by the track that holds them.
  using MediaGroups =
      std::map<std::shared_ptr<Track const>, std::vector<std::shared_ptr<Media const>>>;
  using MediaList = std::vector<std::shared_ptr<Media const>>;
  using MediaVector = MTVector<std::shared_ptr<Media const>>;
  using TrackIterator = IndexingIterator<Mixer, std::shared_ptr<Track>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstTrackIterator = IndexingIterator<Mixer const, std::shared_ptr<Track const>>;
  using EffectIterator = IndexingIterator<Effectable, std::shared_ptr<Effect>>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstEffectIterator = IndexingIterator<Effectable const, std::shared_ptr<Effect const>>;

  // Lets go of its tracks without telling its add observers. A track that outlives the mixer
  // (held by a command or the host) no longer relays to it and loses its time-converter parent
  // when that is still this mixer. Takes no lock.
  ~Mixer() override;

  // A mixer of the same kind made by its copy constructor, owned by the caller: the same
  // project lock, clones of the effects, of the ident, of the metadata, of the kind's own state
  // and of every track (each with clones of its media), in order; no parent, no observers, and
  // the tracks not wired to the copy yet. The caller wraps it in a shared pointer and completes
  // it with `setupSharedClone` on this mixer.
  [[nodiscard]] Mixer* clone() const override = 0;
  // Wires each track of `clone`, in order, to `clone`: parent mixer, time-converter parent and
  // add observer. This mixer is neither read nor changed.
  virtual void setupSharedClone(std::shared_ptr<Mixer> const& clone) const;

  // ---- Parents (no lock when setting, no notification)

  // Stores `timeline` (empty to clear it). Throws `OrvantaException` "Cannot set parent
  // timeline on a mixer that has a parent group" while the parent group is alive; nothing
  // changes then.
  virtual void setParentTimeline(std::weak_ptr<Timeline> timeline);
  // Read-locked.
  virtual std::weak_ptr<Timeline const> parentTimeline() const;
  virtual std::weak_ptr<Timeline> parentTimeline();
  // Stores `group` (empty to clear it). Throws `OrvantaException` "Cannot set parent group on a
  // mixer that has a parent timeline" while the parent timeline is alive; nothing changes then.
  void setParentGroup(std::weak_ptr<Group> group) override;
  // Read-locked.
  virtual std::weak_ptr<Group const> parentGroup() const;
  virtual std::weak_ptr<Group> parentGroup();

  // ---- Tracks

  // Admits the track kinds the mixer takes and inserts them (`addTrackSansTypeCheck`); other
  // kinds throw `TypeException` before anything changes.
  virtual void addTrack(std::shared_ptr<Track> track, int index) = 0;

  // Takes the first entry that is this very track off the list and unwires it (time-converter
  // parent, add observer, parent mixer cleared); the tracks behind it move up one place. Then
  // each add observer hears `onMixerRemoveMedia` for each media of the track in start order and
  // `onMixerRemoveTrack`, and the change is reported once. Returns the track and the index it
  // had, with no mixer. Throws, before any change,
  // `ValueException<std::shared_ptr<Track const>>` "trying to remove a track not on mixer".
  RemoveTrackInfo removeTrackImpl(std::shared_ptr<Track const> const& track);
  // Unwires and lets go of every track, without telling the add observers, then reports the
  // change once.
  void removeTracks();
  // Exchanges the places of the first entries that are `a` and `b`, then reports the change
  // once; parents and observers stay. Throws, before any change,
  // `ValueException<std::shared_ptr<Track const>>` "trying to swap track that doesn't exist"
  // carrying `a` when it is missing, else `b` when that is missing.
  virtual void swapTrackOrder(std::shared_ptr<Track const> const& a,
                              std::shared_ptr<Track const> const& b);

  int numTracks() const;
  // The position of this very track, or -1 when it is not in the list.
  int indexForTrack(std::shared_ptr<Track const> const& track) const;
  // The track at `index`. Throws `IndexException` ("Invalid index:" and the index read as a
  // signed int) when `index` is not below the track count, so -1 passed as unsigned always
  // throws. The mutable form takes no lock.
  std::shared_ptr<Track> trackAtIndex(unsigned int index);
  std::shared_ptr<Track const> trackAtIndex(unsigned int index) const;
  // Whether this very track is in the list.
  bool hasTrack(std::shared_ptr<Track const> const& track) const;

  // The tracks in order. The mutable iterators take no lock; the const ones keep the project
  // read-locked while they live.
  TrackIterator trackBegin();
  TrackIterator trackEnd();
  ConstTrackIterator trackBegin() const;
  ConstTrackIterator trackEnd() const;

  // A new empty track of kind T (`VisualTrack`, `ImageTrack`, `AudioTrack` or `GenericTrack`) bound
  // to this mixer's project, inserted at `index` with `addTrack` (so the mixer's kind check
  // applies) and returned. A refused track is dropped and the refusal passes to the caller.
  template <typename T>
  std::shared_ptr<T> newTrack(int index);

  // ---- Observers

  // Appends `observer` (the same one may stand in the list more than once).
  virtual void attachAddObserver(MixerAddObserver* observer) const;
  // Removes every occurrence of `observer`.
  virtual void detachAddObserver(MixerAddObserver* observer) const;

  // Relayed to each add observer as `onMixerAddMedia` / `onMixerRemoveMedia` with this mixer;
  // no report of a change.
  void onTrackAddMedia(std::shared_ptr<Track const> track,
                       std::shared_ptr<Media const> media) override;
  void onTrackRemoveMedia(std::shared_ptr<Track const> track,
                          std::shared_ptr<Media const> media) override;

  // Observers attach to the mixer's own subject (`ObservableForwarding`). Reports one change
  // of the mixer: nothing while its notifications are disabled; the mixer handed to an open
  // update collection; otherwise its observers notified (through the notification delay).
  void reportChange() const;

  // ---- Effects, forwarded to the mixer's list (`EffectableForwarding`): each change reports
  //      once; every const read is read-locked. Mixer effects get no parent and no time
  //      converter.

  ConstEffectIterator effectBegin() const;
  ConstEffectIterator effectEnd() const;
  EffectIterator effectBegin() override;
  EffectIterator effectEnd() override;

  // ---- Time: the mixer's own time is its parent's

  // The least start of its tracks; 0 without tracks.
  OrvTime startTime() const override;
  // The greatest end of its tracks, never below 0.
  OrvTime endTime() const override;
  OrvTime duration() const override;
  // The conversions come from `NestedSubTimeline`. The timeline or group sets the
  // time-converter parent, which a group reaches as its `GroupMixer`.
  EffectTimeConverter* timeConverterParent() const override;
  void setTimeConverterParent(EffectTimeConverter* parent) override;

  // 0: a plain mixer has no parameters (`NestedSubTimeline`) and writes no attributes.
  int numAttributes() const override;

  // ---- Media and sources

  // Every media of every track, tracks in list order, each track's media in start order; the
  // list keeps the project read-locked while it or a copy lives.
  std::shared_ptr<MediaVector> allMedias() const override;
  // Whether a track holds a media made from `source`, and every such media, tracks in list
  // order.
  bool hasInstanceOf(std::shared_ptr<Source const> const& source) const override;
  // Each media of each track, read in place (see `GroupMixer`); no lock of its own.
  bool anyMedia(FunctionRef<bool(Media const&)> visit) const override;
  std::shared_ptr<MediaList> instancesOf(std::shared_ptr<Source const> const& source) const;
  // Whether a track of this mixer holds this very media.
  bool hasMedia(std::shared_ptr<Media const> const& media) const;
  // Adds each of `medias` that a track of this mixer holds, in the given order, to the entry of
  // its track in `groups`; the others are passed over.
  void mediasByTrack(std::vector<std::shared_ptr<Media const>> const& medias,
                     MediaGroups* groups) const;

  // ---- Portions

  // The portion copies every kind offers (with the kind's type), which the timeline also takes
  // of a named mixer of any kind: a shared clone of this mixer
  // (effects, ident, metadata, the kind's own state) emptied of its tracks, to which each
  // selected track's `copyPortion` is appended with `addTrack(copy, -1)` (so the kind check
  // applies); then the links between the copied media are carried over to the copies
  // (`LinkUtil::copyLinks`). `copies`, when given, receives each media copied with its copy.
  // A refusal throws and drops the new mixer; this mixer does not change, and `copies` keeps
  // what was entered before.
  //
  // With a range: the tracks of `tracks`, in list order, each cut to `range`.
  std::shared_ptr<Mixer> copyMixerPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                          CopyMap* copies) const;
  // With media: `medias` grouped by their track (`mediasByTrack`), the tracks in list order
  // (`sortTracksByIndex`), each holding copies of its media in the given order. An empty media
  // among `medias` is refused first, with `OrvantaException` "attempting to use a null media".
  std::shared_ptr<Mixer> copyMixerPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                          CopyMap* copies) const;

  // ---- XML

  // "Mixer"; each kind writes its own name. No attributes: the element carries only its
  // identifier (`NestedSubTimeline`).
  void xmlName(XMLOptions& options) const override;
  // The parameters, effects, attributes and metadata blocks, then "<Tracks>", each track one
  // level deeper in list order, and "</Tracks>" (also for a mixer without tracks).
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // An empty mixer bound to `projectMutex`, with an empty ident.
  explicit Mixer(std::weak_ptr<ThreadSafe const> projectMutex);
  // See `clone`. The tracks are shared clones of the other's (each track's `clone`, completed
  // by its `setupSharedClone`, which copies its media), taken without the kind check.
  Mixer(Mixer const& other);
  Mixer& operator=(Mixer const&) = delete;

  // Inserts `track` at `index` (-1 or the track count appends, 0 puts it first) and wires it:
  // time-converter parent, add observer, parent mixer. Then each add observer hears
  // `onMixerAddTrack` and `onMixerAddMedia` for each media of the track in start order, and
  // the change is reported once. Throws, before any change,
  // `ValueException<std::shared_ptr<Track const>>` "trying to add a track already on a mixer"
  // carrying `track` when its parent mixer is alive, `ValueException<int>` "invalid index"
  // carrying `index` when it is above the track count or below -1, `OrvantaException` "a
  // group cannot contain itself" when a media of the track holds this mixer's group (it is that
  // group or holds it, at any depth), and `OrvantaException` "groups nested too deeply" when a
  // media of the track would then stand deeper than `kMaxGroupNesting`.
  void addTrackSansTypeCheck(std::shared_ptr<Track> track, int index);

  // `indexForTrack(a) < indexForTrack(b)`: a track of another mixer sorts first.
  bool sortTracksByIndex(std::shared_ptr<Track const> const& a,
                         std::shared_ptr<Track const> const& b) const;

  // The track at `index` as stored, without a lock; throws `IndexException` when `index` is not
  // below the track count. For the kinds' typed accessors.
  std::shared_ptr<Track> const& storedTrack(unsigned int index) const;

 private:
  // ---- What only a group asks of its own mixer (`GroupMixer`)

  // This mixer, through `shared_from_this`.
  std::shared_ptr<Mixer> asMixer() override;
  std::shared_ptr<Mixer const> asMixer() const override;
  // `sharedClone<Mixer>` of this mixer.
  std::shared_ptr<GroupMixer> sharedCopy() const override;
  // `toXML` with no extra text.
  void writeXML(XMLOptions& options, int indentation) const override;

  // The media of a track listed for a relay: in the mixer's room for them (emptied again when
  // the list goes), or in a list of their own.
  class RelayedMedia;

  // The media of `track` to relay with its arrival or departure, listed before the change;
  // none when no add observer listens. Listed in `relayRoom_` when it is free and large
  // enough, so that a track put back as it was taken off is relayed without memory.
  RelayedMedia mediaToRelay(Track const& track) const;
  // Tells each add observer, in order, of `track` and its `medias` (listed before the change):
  // added (outside in) or removed (inside out).
  void relayTrackAdded(std::shared_ptr<Track const> const& track,
                       std::vector<std::shared_ptr<Media const>> const& medias) const;
  void relayTrackRemoved(std::shared_ptr<Track const> const& track,
                         std::vector<std::shared_ptr<Media const>> const& medias) const;
  // Throws `OrvantaException` "a group cannot contain itself" when a media of `track` is a group
  // whose own mixer is this one, or holds one at any depth: the track would put the group inside
  // itself; and "groups nested too deeply" when a media of `track` would stand deeper than
  // `kMaxGroupNesting` in this mixer.
  void refuseNestingOf(Track const& track) const;
  // Clears what this mixer set on `track` when it took it in.
  void unwire(Track& track);
  // Clears only what still points at this mixer: for the destructor.
  void unwireRaw(Track& track) noexcept;
  // The shared clone of this mixer emptied of its tracks (step one of the portion copies).
  std::shared_ptr<Mixer> emptyClone() const;

  std::vector<std::shared_ptr<Track>> tracks_;
  std::weak_ptr<Timeline> parentTimeline_;
  std::weak_ptr<Group> parentGroup_;
  mutable detail::ObserverRoster<MixerAddObserver> addObservers_;
  // Empty but while a relay lists media in it; a track's removal makes it large enough for the
  // track's media.
  mutable std::vector<std::shared_ptr<Media const>> relayRoom_;
};

extern template ORVANTA_EXPORT std::shared_ptr<VisualTrack> Mixer::newTrack<VisualTrack>(int index);
extern template ORVANTA_EXPORT std::shared_ptr<ImageTrack> Mixer::newTrack<ImageTrack>(int index);
extern template ORVANTA_EXPORT std::shared_ptr<AudioTrack> Mixer::newTrack<AudioTrack>(int index);
extern template ORVANTA_EXPORT std::shared_ptr<GenericTrack> Mixer::newTrack<GenericTrack>(
    int index);

}  // namespace Orvanta
