/*
 * Keeps an ordered list of tracks and the links from each track back to the mixer: its parent, its
 * time converter and its add observer. Adding or removing a single track follows one pattern:
 * check, gather the track's media, change the links and the list, relay to the add observers, then
 * report the change. Media that come or go on a track already here reach the same observers
 * through the track callbacks. Mutating members take no lock here. Copying has two steps, since
 * the tracks are cloned in the constructor and wired once a shared pointer owns the clone.
 */
#include "orvanta/timeline/Mixer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/EffectableForwardingImpl.h"
#include "orvanta/effects/model/detail/EffectsByIndex.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/RoomForOneMore.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/LinkUtil.h"
#include "orvanta/timeline/MixerAddObserver.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "orvanta/timeline/detail/RequireSelection.h"

namespace Orvanta {

namespace {

// The position of the first entry that is this very track, or the end.
std::vector<std::shared_ptr<Track>>::const_iterator findTrack(
    std::vector<std::shared_ptr<Track>> const& tracks, Track const* track) {
  return std::find_if(tracks.begin(), tracks.end(), [track](std::shared_ptr<Track> const& entry) {
    return entry.get() == track;
  });
}

// Sets `slot` to `parent`; refused with `refusal` while `other`, the other kind of parent, is
// set, as a mixer has at most one parent.
template <typename Parent, typename Other>
void setSoleParent(std::weak_ptr<Parent>& slot, std::weak_ptr<Parent> parent,
                   std::weak_ptr<Other> const& other, char const* refusal) {
  // An expired parent of the other kind does not block. While the other parent is alive, even
  // setting an empty pointer is refused.
  if (!other.expired()) {
    throw OrvantaException(refusal);
  }
  slot = std::move(parent);
}

}  // namespace

Mixer::Mixer(std::weak_ptr<ThreadSafe const> projectMutex)
    : NestedSubTimeline(std::move(projectMutex)) {
  // Room for the one that adopts the mixer, a timeline or a group: adopting needs no memory.
  addObservers_.reserve(1);
}

// Each track is cloned, so the copy shares none with its source. The clones stay unwired here
// because no shared pointer owns the new mixer yet; `setupSharedClone` links them afterwards.
Mixer::Mixer(Mixer const& other)
    : NestedSubTimeline(other),
      EffectableForwarding(other),
      Cloneable(other),
      std::enable_shared_from_this<Mixer>(other),
      TrackAddObserver(other),
      ObservableForwarding(other),
      GroupMixer(other) {
  addObservers_.reserve(1);
  tracks_.reserve(other.tracks_.size());
  for (std::shared_ptr<Track> const& track : other.tracks_) {
    tracks_.push_back(sharedClone<Track>(*track));
  }
}

Mixer::~Mixer() {
  // Raw members only: a destructor never locks.
  for (std::shared_ptr<Track> const& track : tracks_) {
    // A track can outlive the mixer through shared pointers held elsewhere, and without this it
    // would keep raw pointers to a destroyed object.
    unwireRaw(*track);
  }
}

// Makes the same three links as `addTrackSansTypeCheck`, but on the clone's tracks, and neither
// relays nor reports anything.
void Mixer::setupSharedClone(std::shared_ptr<Mixer> const& clone) const {
  for (std::shared_ptr<Track> const& track : clone->tracks_) {
    track->setParentMixer(clone);
    track->setTimeConverterParent(clone.get());
    track->attachAddObserver(clone.get());
  }
}

// ---- What only a group asks of its own mixer

std::shared_ptr<Mixer> Mixer::asMixer() {
  return shared_from_this();
}

std::shared_ptr<Mixer const> Mixer::asMixer() const {
  return shared_from_this();
}

std::shared_ptr<GroupMixer> Mixer::sharedCopy() const {
  return sharedClone<Mixer>(*this);
}

void Mixer::writeXML(XMLOptions& options, int indentation) const {
  toXML(options, indentation, std::string());
}

// ---- Parents

void Mixer::setParentTimeline(std::weak_ptr<Timeline> timeline) {
  setSoleParent(parentTimeline_, std::move(timeline), parentGroup_,
                "Cannot set parent timeline on a mixer that has a parent group");
}

std::weak_ptr<Timeline const> Mixer::parentTimeline() const {
  ProjectReadLock lock(projectMutex());
  return parentTimeline_;
}

// Unlike the const overload, this one reads without the project's read lock, so the caller has to
// rule out a concurrent change.
std::weak_ptr<Timeline> Mixer::parentTimeline() {
  return parentTimeline_;
}

void Mixer::setParentGroup(std::weak_ptr<Group> group) {
  setSoleParent(parentGroup_, std::move(group), parentTimeline_,
                "Cannot set parent group on a mixer that has a parent timeline");
}

std::weak_ptr<Group const> Mixer::parentGroup() const {
  ProjectReadLock lock(projectMutex());
  return parentGroup_;
}

std::weak_ptr<Group> Mixer::parentGroup() {
  return parentGroup_;
}

// The media list handed to add observers during one relay, in one of three forms: none, borrowed
// from `relayRoom_`, or owned. When a borrowed list goes, the room is emptied, which drops the
// media pointers and keeps the capacity for the next relay.
class Mixer::RelayedMedia {
 public:
  // None.
  RelayedMedia() = default;
  // `room`, filled by the caller, emptied again when this goes.
  explicit RelayedMedia(Track::MediaList& room) : room_(&room) {}
  // A list of their own.
  explicit RelayedMedia(std::shared_ptr<Track::MediaList const> own) : own_(std::move(own)) {}
  // With no copy or move, `mediaToRelay` can return this by value only because a temporary is
  // built directly in the caller's variable. The room is thus cleared once, at the end of the
  // caller's scope.
  RelayedMedia(RelayedMedia const&) = delete;
  RelayedMedia& operator=(RelayedMedia const&) = delete;
  ~RelayedMedia() {
    if (room_ != nullptr) {
      room_->clear();
    }
  }

  // The media, or null for none.
  Track::MediaList const* list() const { return room_ != nullptr ? room_ : own_.get(); }

 private:
  Track::MediaList* room_ = nullptr;
  std::shared_ptr<Track::MediaList const> own_;
};

// ---- Tracks

void Mixer::addTrackSansTypeCheck(std::shared_ptr<Track> track, int index) {
  // Throws `std::bad_weak_ptr` before any change when no shared pointer owns the mixer.
  std::shared_ptr<Mixer> const self = shared_from_this();
  if (!track->parentMixer().expired()) {
    throw ValueException<std::shared_ptr<Track const>>("trying to add a track already on a mixer",
                                                       track);
  }
  auto const count = static_cast<int>(tracks_.size());
  // Allowed are 0 up to the count, and -1 for the end. With three tracks, 3 and -1 both append,
  // while 4 and -2 are refused.
  if (index > count || index < -1) {
    throw ValueException<int>("invalid index", index);
  }
  refuseNestingOf(*track);
  // Everything that may fail comes first: room for the track, the media to relay, and the
  // track's add observer, the last of the changes that can fail.
  detail::roomForOneMore(tracks_);
  RelayedMedia const medias = mediaToRelay(*track);
  track->attachAddObserver(this);
  // Computed after room has been made, since growing the list would invalidate an iterator taken
  // earlier. Index 1 in A, B puts the new track between them.
  auto const position = index == -1 ? tracks_.end() : tracks_.begin() + index;
  tracks_.insert(position, track);
  track->setTimeConverterParent(this);
  track->setParentMixer(self);
  // A null list means there was no add observer when the media were gathered. An empty track still
  // gives a non-null list, so its arrival is relayed.
  if (medias.list() != nullptr) {
    relayTrackAdded(track, *medias.list());
  }
  reportChange();
}

// Looks through the groups inside each media for one whose own mixer is this mixer, since adding
// that track would make the mixer contain itself. It runs before anything is changed, so a refusal
// leaves track and mixer as they were.
void Mixer::refuseNestingOf(Track const& track) const {
  Mixer const* const self = this;
  // Depends on the mixer alone, so it is worked out once for all the media.
  int const above = detail::nestingAbove(*this);
  for (auto const& [start, media] : track.mediaMap()) {
    if (detail::anyGroupWithin(
            *media, [self](Group const& inside) { return inside.mixer().get() == self; })) {
      throw OrvantaException("a group cannot contain itself");
    }
    detail::refuseDeepNesting(above, *media);
  }
}

RemoveTrackInfo Mixer::removeTrackImpl(std::shared_ptr<Track const> const& track) {
  // Keeps the mixer alive to the end of the removal, even if an observer releases the last other
  // pointer to it.
  std::shared_ptr<Mixer const> const self = shared_from_this();
  auto const entry = findTrack(tracks_, track.get());
  if (entry == tracks_.end()) {
    throw ValueException<std::shared_ptr<Track const>>("trying to remove a track not on mixer",
                                                       track);
  }
  // Taken before the erase, while the iterator still gives the position: removing B from A, B, C
  // records 1.
  RemoveTrackInfo removed(*entry, static_cast<int>(entry - tracks_.begin()));
  // Room for the relay of the track's return, which then needs no memory.
  if (relayRoom_.capacity() < track->mediaMap().size()) {
    relayRoom_.reserve(track->mediaMap().size());
  }
  // Gathered while the track is still in place, but relayed after the erase, so observers are
  // called when the mixer no longer holds the track.
  RelayedMedia const medias = mediaToRelay(*track);
  unwire(**entry);
  tracks_.erase(entry);
  if (medias.list() != nullptr) {
    relayTrackRemoved(removed.track(), *medias.list());
  }
  reportChange();
  return removed;
}

// Add observers hear nothing of the tracks removed here, unlike with `removeTrackImpl`. One change
// is reported for the whole clearing, even when there were no tracks.
void Mixer::removeTracks() {
  for (std::shared_ptr<Track> const& track : tracks_) {
    unwire(*track);
  }
  tracks_.clear();
  reportChange();
}

void Mixer::swapTrackOrder(std::shared_ptr<Track const> const& a,
                           std::shared_ptr<Track const> const& b) {
  auto const first = findTrack(tracks_, a.get());
  auto const second = findTrack(tracks_, b.get());
  if (first == tracks_.end()) {
    throw ValueException<std::shared_ptr<Track const>>("trying to swap track that doesn't exist",
                                                       a);
  }
  if (second == tracks_.end()) {
    throw ValueException<std::shared_ptr<Track const>>("trying to swap track that doesn't exist",
                                                       b);
  }
  // The search gives const iterators, so the swap goes through their positions. The links stay as
  // they are because both tracks remain on this mixer. Passing the same track twice leaves the
  // order alone but still reports a change.
  std::swap(tracks_[static_cast<std::size_t>(first - tracks_.begin())],
            tracks_[static_cast<std::size_t>(second - tracks_.begin())]);
  reportChange();
}

int Mixer::numTracks() const {
  ProjectReadLock lock(projectMutex());
  return static_cast<int>(tracks_.size());
}

// Compares by identity, and answers -1 for a track that is not here, which `sortTracksByIndex`
// therefore places before the mixer's own tracks.
int Mixer::indexForTrack(std::shared_ptr<Track const> const& track) const {
  ProjectReadLock lock(projectMutex());
  auto const entry = findTrack(tracks_, track.get());
  return entry == tracks_.end() ? -1 : static_cast<int>(entry - tracks_.begin());
}

std::shared_ptr<Track> Mixer::trackAtIndex(unsigned int index) {
  return storedTrack(index);
}

std::shared_ptr<Track const> Mixer::trackAtIndex(unsigned int index) const {
  ProjectReadLock lock(projectMutex());
  return storedTrack(index);
}

bool Mixer::hasTrack(std::shared_ptr<Track const> const& track) const {
  ProjectReadLock lock(projectMutex());
  return findTrack(tracks_, track.get()) != tracks_.end();
}

// Takes no lock itself. The reference points into the list and is good only until the list
// changes, so the callers here copy the pointer out.
std::shared_ptr<Track> const& Mixer::storedTrack(unsigned int index) const {
  // The index is unsigned, so a negative value converted to it becomes very large and is refused
  // by this one test.
  if (index >= tracks_.size()) {
    throw IndexException(static_cast<int>(index));
  }
  return tracks_[index];
}

// The iterator is given a position and a lookup function instead of a vector iterator, so each
// lookup goes through the bounds test of `storedTrack`.
Mixer::TrackIterator Mixer::trackBegin() {
  return TrackIterator(*this, 0, [](Mixer& owner, long long position) {
    return owner.storedTrack(static_cast<unsigned int>(position));
  });
}

Mixer::TrackIterator Mixer::trackEnd() {
  return TrackIterator(*this, static_cast<long long>(tracks_.size()),
                       [](Mixer& owner, long long position) {
                         return owner.storedTrack(static_cast<unsigned int>(position));
                       });
}

Mixer::ConstTrackIterator Mixer::trackBegin() const {
  return ConstTrackIterator(*this, 0, projectMutex(), [](Mixer const& owner, long long position) {
    return std::shared_ptr<Track const>(owner.storedTrack(static_cast<unsigned int>(position)));
  });
}

Mixer::ConstTrackIterator Mixer::trackEnd() const {
  // Covers the reading of the size; `trackBegin` starts at a fixed 0 and has nothing to read.
  ProjectReadLock lock(projectMutex());
  return ConstTrackIterator(
      *this, static_cast<long long>(tracks_.size()), projectMutex(),
      [](Mixer const& owner, long long position) {
        return std::shared_ptr<Track const>(owner.storedTrack(static_cast<unsigned int>(position)));
      });
}

bool Mixer::sortTracksByIndex(std::shared_ptr<Track const> const& a,
                              std::shared_ptr<Track const> const& b) const {
  return indexForTrack(a) < indexForTrack(b);
}

template <typename T>
std::shared_ptr<T> Mixer::newTrack(int index) {
  // The track is created with the mixer's own project mutex, so both lock on the same project.
  std::shared_ptr<T> track = T::create(projectMutex());
  addTrack(track, index);
  return track;
}

// ---- Observers

void Mixer::attachAddObserver(MixerAddObserver* observer) const {
  addObservers_.attach(observer);
}

void Mixer::detachAddObserver(MixerAddObserver* observer) const {
  addObservers_.detach(observer);
}

// Called by a track in this mixer, which had the mixer attached as its add observer when it was
// wired. The shared pointer to the mixer is made once and handed to each observer.
void Mixer::onTrackAddMedia(std::shared_ptr<Track const> track,
                            std::shared_ptr<Media const> media) {
  if (addObservers_.empty()) {
    return;
  }
  std::shared_ptr<Mixer const> const self = shared_from_this();
  addObservers_.forEach(
      [&](MixerAddObserver& observer) { observer.onMixerAddMedia(self, track, media); });
}

void Mixer::onTrackRemoveMedia(std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media) {
  if (addObservers_.empty()) {
    return;
  }
  std::shared_ptr<Mixer const> const self = shared_from_this();
  addObservers_.forEach(
      [&](MixerAddObserver& observer) { observer.onMixerRemoveMedia(self, track, media); });
}

// Chooses the cheapest list that will do. No observers gives none, an empty track gives the shared
// empty list, and otherwise the reserved room is used if it is free and large enough.
Mixer::RelayedMedia Mixer::mediaToRelay(Track const& track) const {
  if (addObservers_.empty()) {
    return RelayedMedia();
  }
  Track::MediaMap const& medias = track.mediaMap();
  if (medias.size() == 0) {
    // One empty list for every empty track, owned by nobody: taking back a track's creation
    // needs no memory.
    static Track::MediaList const none;
    // The aliasing constructor pairs an empty owner with the static list's address, so the pointer
    // is not null, yet nothing is counted or deleted.
    return RelayedMedia(std::shared_ptr<Track::MediaList const>(std::shared_ptr<void>(), &none));
  }
  // A filled room means an outer relay is still reading it, so a nested one gets a list of its
  // own. So does a track with more media than the room holds: five media do not fit a capacity of
  // four.
  if (!relayRoom_.empty() || relayRoom_.capacity() < medias.size()) {
    return RelayedMedia(track.allMedias());
  }
  // Copies of the pointers into room already made: nothing throws.
  for (auto const& [start, media] : medias) {
    relayRoom_.push_back(media);
  }
  return RelayedMedia(relayRoom_);
}

// Each observer hears of the track first and then of its media one by one, before the next
// observer is called.
void Mixer::relayTrackAdded(std::shared_ptr<Track const> const& track,
                            Track::MediaList const& medias) const {
  std::shared_ptr<Mixer const> const self = shared_from_this();
  addObservers_.forEach([&](MixerAddObserver& observer) {
    observer.onMixerAddTrackWithMedia(self, track, medias);
    for (std::shared_ptr<Media const> const& media : medias) {
      observer.onMixerAddMedia(self, track, media);
    }
  });
}

// Mirrors `relayTrackAdded`: an observer sees the media go one by one, and the track last.
void Mixer::relayTrackRemoved(std::shared_ptr<Track const> const& track,
                              Track::MediaList const& medias) const {
  std::shared_ptr<Mixer const> const self = shared_from_this();
  addObservers_.forEach([&](MixerAddObserver& observer) {
    for (std::shared_ptr<Media const> const& media : medias) {
      observer.onMixerRemoveMedia(self, track, media);
    }
    observer.onMixerRemoveTrackWithMedia(self, track, medias);
  });
}

void Mixer::unwire(Track& track) {
  track.setTimeConverterParent(nullptr);
  track.detachAddObserver(this);
  track.setParentMixer(std::weak_ptr<Mixer const>());
}

// The destructor's form of `unwire`. It leaves the parent mixer alone, as that is a weak pointer
// and has already expired by the time the mixer is being destroyed.
void Mixer::unwireRaw(Track& track) noexcept {
  track.detachAddObserver(this);
  // Clears the link only if it still points here, so a converter set by someone else since then is
  // kept.
  if (track.timeConverterParent() == this) {
    track.setTimeConverterParent(nullptr);
  }
}

void Mixer::reportChange() const {
  // `weak_from_this` gives an empty pointer instead of throwing when no shared pointer owns the
  // mixer.
  ObservableForwarding::reportChange(weak_from_this());
}

// ---- Effects

Mixer::ConstEffectIterator Mixer::effectBegin() const {
  return detail::effectIteratorAt(*this, 0, projectMutex());
}

Mixer::ConstEffectIterator Mixer::effectEnd() const {
  return detail::effectIteratorAt(*this, numEffects(), projectMutex());
}

Mixer::EffectIterator Mixer::effectBegin() {
  return detail::effectIteratorAt(*this, 0);
}

Mixer::EffectIterator Mixer::effectEnd() {
  return detail::effectIteratorAt(*this, effectList().numEffects());
}

// ---- Time

OrvTime Mixer::startTime() const {
  ProjectReadLock lock(projectMutex());
  if (tracks_.empty()) {
    return 0;
  }
  // Starting from a real track and not from 0 matters: tracks starting at 5 and 3 give 3, where a
  // starting value of 0 would win over both. It also needs the empty case handled first.
  OrvTime start = tracks_.front()->startTime();
  for (std::shared_ptr<Track> const& track : tracks_) {
    start = std::min(start, track->startTime());
  }
  return start;
}

OrvTime Mixer::endTime() const {
  ProjectReadLock lock(projectMutex());
  // Serves both as the answer for a mixer without tracks and as a floor, so ends of 5 and 12 give
  // 12.
  OrvTime end = 0;
  for (std::shared_ptr<Track> const& track : tracks_) {
    end = std::max(end, track->endTime());
  }
  return end;
}

OrvTime Mixer::duration() const {
  // Held across both calls so that no change can fall between them. A start of 3 and an end of 12
  // give 9.
  ProjectReadLock lock(projectMutex());
  return endTime() - startTime();
}

EffectTimeConverter* Mixer::timeConverterParent() const {
  return NestedSubTimeline::timeConverterParent();
}

void Mixer::setTimeConverterParent(EffectTimeConverter* parent) {
  NestedSubTimeline::setTimeConverterParent(parent);
}

int Mixer::numAttributes() const {
  return 0;
}

// ---- Media and sources

std::shared_ptr<Mixer::MediaVector> Mixer::allMedias() const {
  auto medias = std::make_shared<MediaVector>(projectMutex());
  for (std::shared_ptr<Track> const& track : tracks_) {
    // The list holds pointers to non-const tracks even in a const method, so this reference is
    // what selects the const iterators.
    Track const& reader = *track;
    for (auto media = reader.mediaBegin(), end = reader.mediaEnd(); media != end; ++media) {
      medias->push_back(media->second);
    }
  }
  return medias;
}

bool Mixer::hasInstanceOf(std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  return std::any_of(tracks_.begin(), tracks_.end(),
                     [&source](std::shared_ptr<Track> const& track) {
                       return std::as_const(*track).hasInstanceOf(source);
                     });
}

// Takes no lock of its own and stops at the first media the visitor accepts. It hands over the
// media lying directly on the tracks; looking inside a group is up to the visitor.
bool Mixer::anyMedia(FunctionRef<bool(Media const&)> visit) const {
  for (std::shared_ptr<Track> const& track : tracks_) {
    for (auto const& [start, media] : std::as_const(*track).mediaMap()) {
      if (visit(*media)) {
        return true;
      }
    }
  }
  return false;
}

std::shared_ptr<Mixer::MediaList> Mixer::instancesOf(
    std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  // Filled track by track in mixer order, and returned empty, not null, when nothing matches.
  auto instances = std::make_shared<MediaList>();
  for (std::shared_ptr<Track> const& track : tracks_) {
    std::shared_ptr<Track::MediaList> const found = std::as_const(*track).instancesOf(source);
    instances->insert(instances->end(), found->begin(), found->end());
  }
  return instances;
}

bool Mixer::hasMedia(std::shared_ptr<Media const> const& media) const {
  ProjectReadLock lock(projectMutex());
  return std::any_of(tracks_.begin(), tracks_.end(), [&media](std::shared_ptr<Track> const& track) {
    return std::as_const(*track).hasMedia(media);
  });
}

void Mixer::mediasByTrack(std::vector<std::shared_ptr<Media const>> const& medias,
                          MediaGroups* groups) const {
  ProjectReadLock lock(projectMutex());
  for (std::shared_ptr<Media const> const& media : medias) {
    // Media that are not on this mixer are skipped without an error. Within a group the given
    // order is kept, and a media listed twice is entered twice.
    if (hasMedia(media)) {
      (*groups)[media->parentTrack().lock()].push_back(media);
    }
  }
}

// ---- Portions

std::shared_ptr<Mixer> Mixer::emptyClone() const {
  // Goes through a full clone and then drops its tracks, so what the copy constructor takes over
  // besides the tracks is kept, at the cost of cloning each track first.
  std::shared_ptr<Mixer> clone = sharedClone<Mixer>(*this);
  clone->removeTracks();
  return clone;
}

std::shared_ptr<Mixer> Mixer::copyMixerPortion(Range<OrvTime> const& range, TrackSet const& tracks,
                                               CopyMap* copies) const {
  std::shared_ptr<Mixer> const clone = emptyClone();
  CopyMap local;
  // The map is needed even when the caller does not want it, since `copyLinks` works from it.
  CopyMap* const map = copies != nullptr ? copies : &local;
  // Walks the mixer and not the given set, so the copies keep the mixer's order. Choosing the
  // tracks at 0 and 2 yields copies at 0 and 1.
  for (auto track = trackBegin(), end = trackEnd(); track != end; ++track) {
    if (tracks.contains(*track)) {
      clone->addTrack((*track)->copyPortion(range, map), -1);
    }
  }
  // Has to wait until all tracks are copied, because a link may join media on different tracks and
  // is rebuilt only when both copies are in the map.
  LinkUtil::copyLinks(*map);
  return clone;
}

std::shared_ptr<Mixer> Mixer::copyMixerPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  detail::requireSelection(medias);
  std::shared_ptr<Mixer> const clone = emptyClone();
  CopyMap local;
  CopyMap* const map = copies != nullptr ? copies : &local;
  MediaGroups groups;
  mediasByTrack(medias, &groups);
  std::vector<std::shared_ptr<Track const>> ordered;
  ordered.reserve(groups.size());
  for (auto const& group : groups) {
    ordered.push_back(group.first);
  }
  // Puts the tracks in mixer order, whatever order the groups came in, because each is appended
  // below. Each comparison searches the track list twice.
  std::sort(ordered.begin(), ordered.end(),
            [this](std::shared_ptr<Track const> const& a, std::shared_ptr<Track const> const& b) {
              return sortTracksByIndex(a, b);
            });
  for (std::shared_ptr<Track const> const& track : ordered) {
    clone->addTrack(track->copyPortion(groups.at(track), map), -1);
  }
  LinkUtil::copyLinks(*map);
  return clone;
}

// ---- XML

void Mixer::xmlName(XMLOptions& options) const {
  options.writeName("Mixer");
}

void Mixer::xmlBody(XMLOptions& options, int indentation) const {
  // Held for the whole body, so the content and the tracks written come from the same state of the
  // project.
  ProjectReadLock lock(projectMutex());
  contentXML(options, indentation);
  XmlElement tracks(options, indentation, "Tracks");
  int const inner = tracks.body();
  for (std::shared_ptr<Track> const& track : tracks_) {
    track->toXML(options, inner, std::string());
  }
}

template class EffectableForwarding<Mixer, EffectableReads::kAll>;
// The body of `newTrack` is in this source file, so other files can link only to the track types
// instantiated here; a further type needs its own line.
template std::shared_ptr<VisualTrack> Mixer::newTrack<VisualTrack>(int index);
template std::shared_ptr<ImageTrack> Mixer::newTrack<ImageTrack>(int index);
template std::shared_ptr<AudioTrack> Mixer::newTrack<AudioTrack>(int index);
template std::shared_ptr<GenericTrack> Mixer::newTrack<GenericTrack>(int index);

}  // namespace Orvanta
