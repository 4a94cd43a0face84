/*
 * Keeps media on a track in a store ordered by start time and routes each timing change through a
 * fixed sequence: preview the new range, check it for collisions, edit the media, then re-key its
 * entry. Placement works the other way round, claiming its slot in the store first and giving it
 * back if a later check throws. Linked media are handled by calling the same private step on their
 * own track with linking switched off, so a pass goes one link deep. Queries take the project read
 * lock and may call each other under it, so that lock has to nest, while the mutators rely on the
 * write lock their caller holds.
 */
#include "orvanta/timeline/Track.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/Edge.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/effects/model/EffectableForwardingImpl.h"
#include "orvanta/effects/model/detail/EffectsByIndex.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/LinkException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/OrvantaFatalException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/Transition.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/media/editors/ParentedMediaEditor.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/TrackAddObserver.h"
#include "orvanta/timeline/detail/RequireSelection.h"

namespace Orvanta {

namespace {

// Calls `visit` with each media of `medias` that collides with `range` and, with `atStart`, with
// the media stored at the range's start, in start order, until `visit` answers false.
template <typename Visit>
void visitColliding(Track::MediaMap const& medias, Range<OrvTime> const& range, bool atStart,
                    Visit visit) {
  // The next entry is looked up from the current one after `visit` returns, so `visit` must not
  // place, remove or re-key media: that would invalidate `entry` and `end`.
  for (auto entry = medias.firstColliding(range, atStart), end = medias.end(); entry != end;
       entry = medias.nextColliding(entry, range, atStart)) {
    if (!visit(entry->second)) {
      return;
    }
  }
}

// `Track::mediaAtTime` as pointers of type P.
template <typename P>
Pair<P> mediaPairAt(Track::MediaMap const& medias, OrvTime t) {
  // With media A over 0 to 10 and B over 10 to 20, t = 5 gives (A, A), t = 10 gives (A, B) and t =
  // 25 gives two empty pointers. Absence is signalled by the end iterator, which has to be tested
  // before it is dereferenced.
  auto const [first, second] = medias.atTime(t);
  auto const end = medias.end();
  return {first == end ? P() : P(first->second), second == end ? P() : P(second->second)};
}

// Keeps or empties each group of `copy` on `edge` (see `Track::clipEdgeModifications`): a group
// whose edge `kept` cuts loses its modifications and its length; one it keeps whole keeps them.
void clipEdge(Range<SafeRational> const& kept, Media const& copied, Media& copy, Edge edge) {
  // Positions and lengths are measured on `copied`, the uncut media, because `copy` has already
  // been trimmed and no longer shows where its groups lay on the track.
  Range<OrvTime> const copiedRange = copied.trackRange();
  std::shared_ptr<std::vector<std::string> const> const groups = copied.edgeModGroupNames();
  for (std::string const& group : *groups) {
    SafeRational const length = copied.edgeModificationLength(edge, group);
    // A left group runs forward from the media's start and a right group runs back from its end:
    // for a media over 100 to 150 and a length of 10, that is 100 to 110 on the left and 140 to
    // 150 on the right.
    SafeRational const start = edge == Edge::kLeft ? SafeRational(copiedRange.start)
                                                   : SafeRational(copiedRange.end()) - length;
    // The test is whether the whole group survives. If `kept` starts at 105, a left group over 100
    // to 110 keeps 5 of 10 and is emptied; if `kept` starts at 100 or earlier and reaches 110, all
    // 10 remain.
    SafeRational const keptLength = kept.intersection(Range<SafeRational>(start, length)).duration;
    if (keptLength < length) {
      copy.setEdgeModificationLength(edge, group, SafeRational(0));
      for (EdgeModification const& modification : copy.edgeModifications(edge, group)) {
        copy.removeEdgeModification(edge, group, modification.parameter());
      }
    } else {
      // Here `keptLength` is the full original length, written back so that the copy has it
      // whatever the trimming did to its own value.
      copy.setEdgeModificationLength(edge, group, keptLength);
    }
  }
}

}  // namespace

Track::Track(std::weak_ptr<ThreadSafe const> projectMutex)
    : NestedSubTimeline(std::move(projectMutex)) {}

// The media store, the add observers and the parent mixer are left out of this list on purpose of
// the clone contract, so they start empty. Copying `enable_shared_from_this` does not copy
// ownership either: the new track has no shared owner until its creator wraps it.
Track::Track(Track const& other)
    : NestedSubTimeline(other),
      EffectableForwarding(other),
      Cloneable(other),
      std::enable_shared_from_this<Track>(other),
      ObservableForwarding(other) {}

Track::~Track() {
  // Raw members only: a destructor never locks.
  for (auto const& entry : medias_) {
    // The time-converter parent was set from a plain `this`, so unlike the weak parent track it
    // does not expire by itself. A media still owned elsewhere would otherwise keep a pointer to a
    // destroyed track.
    entry.second->setTimeConverterParent(nullptr);
  }
}

void Track::setupSharedClone(std::shared_ptr<Track> const& clone) const {
  // This walks the track's own store while adding to `clone`, so `clone` must be a different
  // track: adding to this one would invalidate the iteration.
  for (auto const& entry : medias_) {
    std::shared_ptr<Media> const copy = sharedClone<Media>(*entry.second);
    clone->addMedia(copy, copy->trackRange().start);
  }
}

// ---- Media

void Track::addMediaSansTypeCheck(std::shared_ptr<Media> media, OrvTime startTime) {
  // Obtained before the store is touched, because it throws when no shared pointer owns the track.
  // The containment check, the media's parent link and the observers all use it.
  std::shared_ptr<Track> const self = shared_from_this();
  // The range the media has once placed, which is stored with it.
  Range<OrvTime> const range = media->trackRangeWithTrackStart(startTime);
  // The store refuses what collides, with nothing changed; the refusal lists what it met.
  auto const [entry, placed] = medias_.insert(range, media);
  // Nothing is ignored in this search, since the media has no entry here yet. The search also
  // tests the range's end first, so a range that does not fit in 64-bit time leaves with that
  // exception and not with a `CollisionException`.
  if (!placed) {
    throw CollisionException(std::make_shared<MediaList const>(placementCollisions(range, nullptr)),
                             media, startTime);
  }
  // The entry is already in the store while these checks run, but the media itself is still
  // untouched. Undoing a refusal therefore takes only the erase below, and `entry` is still valid
  // there because the checks do not change the store.
  try {
    if (media->enclosingMedia() != nullptr) {
      throw OrvantaException("a half of a unified media cannot lie on a track");
    }
    // Made for its check alone (on no living track, no half): nothing below changes what it
    // checked, so the track sets the start itself once every check has passed.
    ParentlessMediaEditor const parentless(media);
    if (detail::anyGroupWithin(
            *media, [&self](Group const& inside) { return inside.mixer()->hasTrack(self); })) {
      throw OrvantaException("a group cannot contain itself");
    }
    detail::refuseDeepNesting(detail::nestingAbove(*this), *media);
  } catch (...) {
    medias_.erase(entry);
    throw;
  }
  // A new check that can refuse belongs in the block above, as no rollback runs from here on.
  // Start, parent track and converter are all set before the observers are told, so they see a
  // media that is fully placed.
  media->setTrackStart(startTime);
  media->setParentTrack(self);
  media->setTimeConverterParent(this);
  addObservers_.forEach([&](TrackAddObserver& observer) { observer.onTrackAddMedia(self, media); });
  reportChange();
}

void Track::removeMedia(std::shared_ptr<Media> const& media, bool removeLinked) {
  std::shared_ptr<Track> const self = shared_from_this();
  // The store is searched by start, so the entry found may be a different media that happens to
  // start at the same time; comparing pointers settles which one it is.
  auto const entry = medias_.find(media->trackRange().start);
  if (entry == medias_.end() || entry->second != media) {
    throw ValueException<std::shared_ptr<Media>>("can't find media to remove", media);
  }
  // All links are tested before the first change. The loop further down locks each link and uses
  // the result without a null test, so it depends on this check.
  if (removeLinked &&
      std::any_of(media->linkBegin(), media->linkEnd(),
                  [](std::weak_ptr<Media> const& link) { return link.expired(); })) {
    throw OrvantaException("dead link when removing a media from a track");
  }
  // Erased before the linked media leave, because one of them may lie on this same track, and its
  // removal would invalidate `entry`.
  medias_.erase(entry);
  if (removeLinked) {
    for (std::size_t i = 0; std::weak_ptr<Media> const* const link = linkAt(*media, i); ++i) {
      std::shared_ptr<Media> const linked = link->lock();
      // A linked media on no track has nothing to leave.
      if (std::shared_ptr<Track> const track = linked->parentTrack().lock()) {
        // Passing false keeps the linked media's own links from being followed. A link that points
        // back to `media` would otherwise ask for the removal of something already erased.
        track->removeMedia(linked, false);
      }
    }
  }
  // The parent is cleared before the observers are called, so they must take the track from the
  // `self` argument and not from the media.
  media->setParentTrack(std::weak_ptr<Track>());
  media->setTimeConverterParent(nullptr);
  addObservers_.forEach(
      [&](TrackAddObserver& observer) { observer.onTrackRemoveMedia(self, media); });
  reportChange();
}

std::shared_ptr<Track::MediaList> Track::mediasIntersectingRange(Range<OrvTime> const& range,
                                                                 MediaSet const& ignored) const {
  ProjectReadLock lock(projectMutex());
  auto colliding = std::make_shared<MediaList>();
  // With `atStart` false only real overlap counts: a media of duration 0 standing at the start of
  // `range` is not listed here, although `placementCollisions` would report it.
  visitColliding(medias_, range, false, [&](std::shared_ptr<Media> const& media) {
    if (!ignored.contains(media)) {
      colliding->push_back(media);
    }
    return true;
  });
  return colliding;
}

std::shared_ptr<Track::MediaList> Track::mediasIntersectingRange(
    Range<OrvTime> const& range, std::shared_ptr<Media const> ignored) const {
  MediaSet set;
  if (ignored != nullptr) {
    set.insert(std::move(ignored));
  }
  return mediasIntersectingRange(range, set);
}

std::shared_ptr<Track::MediaList> Track::mediasIntersectingRange(Range<OrvTime> const& range,
                                                                 MediaList const& ignored) const {
  // Turning the list into a set makes each lookup during the walk logarithmic, and repeated
  // entries in the list collapse into one.
  return mediasIntersectingRange(range, MediaSet(ignored.begin(), ignored.end()));
}

std::shared_ptr<Track::MutableMediaList> Track::mediasIntersectingRange(
    Range<OrvTime> const& range, std::shared_ptr<Media const> ignored) {
  // `std::as_const` selects the const overload. Without it the call would resolve to this very
  // function and recurse without end.
  std::shared_ptr<MediaList const> const colliding =
      std::as_const(*this).mediasIntersectingRange(range, std::move(ignored));
  auto mutableColliding = std::make_shared<MutableMediaList>();
  for (std::shared_ptr<Media const> const& media : *colliding) {
    // Casting const away is valid because the store holds these objects as mutable `Media`; the
    // const was only added by the list type.
    mutableColliding->push_back(std::const_pointer_cast<Media>(media));
  }
  return mutableColliding;
}

bool Track::intersectionAtRange(Range<OrvTime> const& range) const {
  ProjectReadLock lock(projectMutex());
  bool found = false;
  // Answering false ends the walk at the first hit, so no list is built and later collisions are
  // not looked up.
  visitColliding(medias_, range, false, [&](std::shared_ptr<Media> const& /*media*/) {
    found = true;
    return false;
  });
  return found;
}

bool Track::hasMedia(std::shared_ptr<Media const> const& media) const {
  ProjectReadLock lock(projectMutex());
  // `findMedia` takes no lock because the editing methods also call it under the write lock; a
  // public reader has to take the lock itself, as here.
  return findMedia(media) != nullptr;
}

// ---- Queries

Pair<std::shared_ptr<Media const>> Track::mediaAtTime(OrvTime t) const {
  ProjectReadLock lock(projectMutex());
  return mediaPairAt<std::shared_ptr<Media const>>(medias_, t);
}

Pair<std::shared_ptr<Media>> Track::mediaAtTime(OrvTime t) {
  ProjectReadLock lock(projectMutex());
  return mediaPairAt<std::shared_ptr<Media>>(medias_, t);
}

std::shared_ptr<Media const> Track::leftOfMedia(std::shared_ptr<Media const> const& media) {
  // The parent is read before the lock because the lock comes from the track it leads to. The
  // shared pointer then keeps that track alive for the whole search.
  std::shared_ptr<Track const> const track = media->parentTrack().lock();
  if (track == nullptr) {
    return nullptr;
  }
  ProjectReadLock lock(track->projectMutex());
  MediaMap const& medias = track->medias_;
  // The store is keyed by start, so the left neighbour needs a search by end. For a media starting
  // at 30, one over 20 to 30 is found, while one ending at 29 is not a neighbour.
  auto const left = medias.endingAt(media->trackRange().start);
  return left == medias.end() ? nullptr : left->second;
}

std::shared_ptr<Media const> Track::rightOfMedia(std::shared_ptr<Media const> const& media) {
  std::shared_ptr<Track const> const track = media->parentTrack().lock();
  if (track == nullptr) {
    return nullptr;
  }
  ProjectReadLock lock(track->projectMutex());
  MediaMap const& medias = track->medias_;
  Range<OrvTime> const range = media->trackRange();
  // A media of duration 0 ends where it starts: what starts there is after it, not touching it.
  if (range.duration <= 0) {
    return nullptr;
  }
  // The right neighbour is a plain key lookup: a media starting at 10 with duration 5 asks for the
  // entry stored at exactly 15, so even a gap of one unit gives an empty result.
  auto const right = medias.find(range.end());
  return right == medias.end() ? nullptr : right->second;
}

std::shared_ptr<Transition const> Track::leftTransition(std::shared_ptr<Media const> const& media) {
  return std::dynamic_pointer_cast<Transition const>(leftOfMedia(media));
}

std::shared_ptr<Transition const> Track::rightTransition(
    std::shared_ptr<Media const> const& media) {
  return std::dynamic_pointer_cast<Transition const>(rightOfMedia(media));
}

Track::MediaMap::const_iterator Track::mediaBegin() {
  return medias_.cbegin();
}

Track::MediaMap::const_iterator Track::mediaEnd() {
  return medias_.cend();
}

Track::MediaMap::const_reverse_iterator Track::mediaRBegin() {
  return medias_.crbegin();
}

Track::MediaMap::const_reverse_iterator Track::mediaREnd() {
  return medias_.crend();
}

Track::ConstMediaIterator Track::mediaBegin() const {
  // This lock covers reading the position until the returned iterator holds its own. The iterator
  // is built before this one is released, so no writer can get in between and invalidate it. The
  // other const iterator methods below follow the same pattern.
  ProjectReadLock lock(projectMutex());
  return ConstMediaIterator(medias_.cbegin(), projectMutex());
}

Track::ConstMediaIterator Track::mediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstMediaIterator(medias_.cend(), projectMutex());
}

Track::ConstMediaRIterator Track::mediaRBegin() const {
  ProjectReadLock lock(projectMutex());
  return ConstMediaRIterator(medias_.crbegin(), projectMutex());
}

Track::ConstMediaRIterator Track::mediaREnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstMediaRIterator(medias_.crend(), projectMutex());
}

Track::ConstMediaIterator Track::lower_bound(OrvTime t) const {
  ProjectReadLock lock(projectMutex());
  return ConstMediaIterator(medias_.lower_bound(t), projectMutex());
}

Track::ConstMediaIterator Track::upper_bound(OrvTime t) const {
  ProjectReadLock lock(projectMutex());
  return ConstMediaIterator(medias_.upper_bound(t), projectMutex());
}

int Track::numMedias() const {
  ProjectReadLock lock(projectMutex());
  return static_cast<int>(medias_.size());
}

std::shared_ptr<Track::MediaList> Track::allMedias() const {
  ProjectReadLock lock(projectMutex());
  auto medias = std::make_shared<MediaList>();
  medias->reserve(medias_.size());
  for (auto const& entry : medias_) {
    medias->push_back(entry.second);
  }
  return medias;
}

bool Track::hasInstanceOf(std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  return std::any_of(medias_.begin(), medias_.end(),
                     [&](auto const& entry) { return entry.second->isInstanceOf(source); });
}

std::shared_ptr<Track::MediaList> Track::instancesOf(
    std::shared_ptr<Source const> const& source) const {
  ProjectReadLock lock(projectMutex());
  auto instances = std::make_shared<MediaList>();
  for (auto const& entry : medias_) {
    if (entry.second->isInstanceOf(source)) {
      instances->push_back(entry.second);
    }
  }
  return instances;
}

// ---- Portions

std::shared_ptr<TrackSubSection<Media>> Track::mediaSubSection(Range<OrvTime> const& range) const {
  // `sectionOf` expects its caller to hold the lock: it reads each media's range after the inner
  // collision query has released its own.
  ProjectReadLock lock(projectMutex());
  return sectionOf<Media>(range);
}

template <typename T>
std::shared_ptr<TrackSubSection<T>> Track::sectionOf(Range<OrvTime> const& range) const {
  auto section = std::make_shared<TrackSubSection<T>>();
  std::shared_ptr<MediaList const> const colliding = mediasIntersectingRange(range, MediaSet());
  for (std::shared_ptr<Media const> const& media : *colliding) {
    // The track's own media, which its writer may change.
    std::shared_ptr<Media> const stored = std::const_pointer_cast<Media>(media);
    // A media that is not a T is still added, with an empty pointer, so the section keeps one
    // entry per colliding media. The part is clipped on both sides: a media over 10 to 30 against
    // a range of 20 to 50 contributes 20 to 30.
    section->add(std::dynamic_pointer_cast<T>(stored),
                 stored->storedTrackRange().intersection(range));
  }
  return section;
}

// The body of `sectionOf` is visible only here, so other sources link against these three
// instances. Using another type needs an instance here and a matching extern declaration in the
// header.
template std::shared_ptr<TrackSubSection<AudioMedia>> Track::sectionOf<AudioMedia>(
    Range<OrvTime> const& range) const;
template std::shared_ptr<TrackSubSection<Media>> Track::sectionOf<Media>(
    Range<OrvTime> const& range) const;
template std::shared_ptr<TrackSubSection<VisualMedia>> Track::sectionOf<VisualMedia>(
    Range<OrvTime> const& range) const;

std::shared_ptr<Track> Track::copyPortion(std::vector<std::shared_ptr<Media const>> const& medias,
                                          CopyMap* copies) const {
  // Runs before the clone is made, since the loop below dereferences each media without a test.
  detail::requireSelection(medias);
  ProjectReadLock lock(projectMutex());
  // The raw clone is wrapped at once because placing a media on it calls `shared_from_this`, which
  // throws for a track without a shared owner.
  std::shared_ptr<Track> const portion(clone());
  for (std::shared_ptr<Media const> const& media : medias) {
    std::shared_ptr<Media> const copy = sharedClone<Media>(*media);
    portion->addMedia(copy, copy->trackRange().start);
    // Recorded only after `addMedia` has returned, so a copy the new track refused does not appear
    // in the map.
    if (copies != nullptr) {
      (*copies)[media] = copy;
    }
  }
  return portion;
}

std::shared_ptr<Track> Track::copyPortion(Range<OrvTime> const& range, CopyMap* copies) const {
  ProjectReadLock lock(projectMutex());
  std::shared_ptr<Track> const portion(clone());
  std::shared_ptr<TrackSubSection<Media> const> const section = sectionOf<Media>(range);
  for (auto const& [media, part] : *section) {
    std::shared_ptr<Media> const copy = sharedClone<Media>(*media);
    ParentlessMediaEditor editor(copy);
    // The two offsets are what sticks out of `range`. For a media over 100 to 200 and a range of
    // 120 to 170, the part is 120 to 170, so the start is trimmed by 20 and the end by 30. Both
    // trims must come before `addMedia`, because the parentless editor refuses a media that lies
    // on a track.
    editor.trimStart(part.start - copy->trackRange().start);
    editor.trimEnd(copy->trackRange().end() - part.end());
    // Receives the original as well as the copy, since only the original still has the uncut range
    // that the edge groups are measured against.
    clipEdgeModifications(range, *media, *copy);
    portion->addMedia(copy, copy->trackRange().start);
    if (copies != nullptr) {
      (*copies)[media] = copy;
    }
  }
  return portion;
}

void Track::clipEdgeModifications(Range<OrvTime> const& range, Media const& copied, Media& copy) {
  // Edge lengths are rational, so the range is converted once and compared exactly, without
  // rounding a group's border to a whole time.
  Range<SafeRational> const kept = range.asRationalRange();
  clipEdge(kept, copied, copy, Edge::kLeft);
  clipEdge(kept, copied, copy, Edge::kRight);
}

Track::MediaMap const& Track::mediaMap() const {
  return medias_;
}

// ---- Editing

void Track::move(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked) {
  // `media` must not be null: it is asked for its preview range before `checkEdit` can test it.
  // The check finishes before `applyOffsetEdit` starts. A media over 100 to 140 moved by 10 is
  // checked at 110 to 150, and its own old place is ignored, so the overlap with itself is no
  // collision.
  applyOffsetEdit(checkEdit(media, media->trackRangeWithMove(offset), alsoLinked),
                  &ParentedMediaEditor::move, offset, alsoLinked);
}

void Track::trimStart(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked) {
  applyOffsetEdit(checkEdit(media, media->trackRangeWithTrimStart(offset), alsoLinked),
                  &ParentedMediaEditor::trimStart, offset, alsoLinked);
}

void Track::trimEnd(std::shared_ptr<Media const> const& media, OrvTime offset, bool alsoLinked) {
  applyOffsetEdit(checkEdit(media, media->trackRangeWithTrimEnd(offset), alsoLinked),
                  &ParentedMediaEditor::trimEnd, offset, alsoLinked);
}

double Track::stretch(std::shared_ptr<Media const> const& media, SafeRational factor,
                      bool alsoLinked) {
  std::shared_ptr<Media> const stored =
      checkEdit(media, media->trackRangeWithRationalStretch(factor), alsoLinked);
  return RationalUtil::toDouble(applyRationalStretch(stored, factor, alsoLinked));
}

double Track::stretch(std::shared_ptr<Media const> const& media, double factor, bool alsoLinked) {
  // The preview and the edit must be given the same factor, since `followEdit` treats a range the
  // store refuses as fatal. The same holds for the offsets in the edits above.
  std::shared_ptr<Media> const stored =
      checkEdit(media, media->trackRangeWithStretch(factor), alsoLinked);
  return applyStretch(stored, factor, alsoLinked);
}

void Track::restoreMediaState(std::shared_ptr<Media> const& media,
                              std::shared_ptr<MediaState> const& state) {
  if (state == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
  if (findMedia(media) == nullptr) {
    throw ValueException<std::shared_ptr<Media const>>("media not found in track", media);
  }
  // The range the media has once restored (for a unified media, its halves' from their part
  // states), with its halves' refused first.
  Range<OrvTime> const range = media->trackRangeWithState(state);
  detail::requireMediaDuration(range.duration);
  // The media is still stored under its old range at this point, so it has to be left out or it
  // could collide with itself.
  MediaList colliding = placementCollisions(range, media.get());
  if (!colliding.empty()) {
    throw CollisionException(std::make_shared<MediaList const>(std::move(colliding)), media,
                             range.start);
  }
  // Saved before the state is restored: the entry stays under this key until `followEdit` moves
  // it, while the media already reports its new start.
  OrvTime const oldStart = media->trackRange().start;
  ParentedMediaEditor(media).restoreState(state);
  followEdit(oldStart, *media);
}

std::shared_ptr<Media> Track::findMedia(std::shared_ptr<Media const> const& media) const {
  if (media == nullptr) {
    return nullptr;
  }
  // The lookup trusts the media's current start to be its key, which holds only while each edit is
  // followed by `followEdit`. The result is the stored mutable pointer, which is how the editing
  // methods get from a const argument to something they may change.
  auto const entry = medias_.find(media->trackRange().start);
  if (entry == medias_.end() || entry->second != media) {
    return nullptr;
  }
  return entry->second;
}

Track::MediaList Track::placementCollisions(Range<OrvTime> const& range,
                                            Media const* ignored) const {
  // Tested before the search, so that no range whose end overflows is compared with the stored
  // ones.
  if (!detail::endFits(range)) {
    throw OrvantaException("media track range ends past the largest time");
  }
  ProjectReadLock lock(projectMutex());
  MediaList colliding;
  // With `atStart` true the start key counts as well as the overlap. A media of duration 0 stored
  // at 50 shares no time with a placement over 50 to 60, yet it holds key 50, so it is reported.
  visitColliding(medias_, range, true, [&](std::shared_ptr<Media> const& media) {
    if (media.get() != ignored) {
      colliding.push_back(media);
    }
    return true;
  });
  return colliding;
}

Track::MediaList Track::collidingMedia(std::shared_ptr<Media const> const& media,
                                       Range<OrvTime> const& newRange, bool alsoLinked) const {
  MediaList colliding = placementCollisions(newRange, media.get());
  if (!alsoLinked) {
    return colliding;
  }
  // One `newRange` can serve the media and its links only because their current ranges are
  // required to be equal; a linked media elsewhere in time would be sent to the wrong place.
  Range<OrvTime> const range = media->trackRange();
  for (auto link = media->linkBegin(), end = media->linkEnd(); link != end; ++link) {
    // A bad link throws from inside this loop, before `checkEdit` looks at the list, so it takes
    // precedence over collisions already gathered.
    auto const [linked, track] = linkedMediaAndTrack(*link);
    Range<OrvTime> const linkedRange = linked->trackRange();
    if (linkedRange != range) {
      throw LinkException(range, linkedRange);
    }
    MediaList const linkedColliding = track->placementCollisions(newRange, linked.get());
    colliding.insert(colliding.end(), linkedColliding.begin(), linkedColliding.end());
  }
  return colliding;
}

std::shared_ptr<Media> Track::checkEdit(std::shared_ptr<Media const> const& media,
                                        Range<OrvTime> const& newRange, bool alsoLinked) const {
  std::shared_ptr<Media> stored = findMedia(media);
  if (stored == nullptr) {
    throw ValueException<std::shared_ptr<Media const>>("media not found in track", media);
  }
  MediaList colliding = collidingMedia(media, newRange, alsoLinked);
  if (!colliding.empty()) {
    throw CollisionException(std::make_shared<MediaList const>(std::move(colliding)), media,
                             newRange.start);
  }
  return stored;
}

std::pair<std::shared_ptr<Media>, std::shared_ptr<Track>> Track::linkedMediaAndTrack(
    std::weak_ptr<Media> const& link) {
  std::shared_ptr<Media> linked = link.lock();
  if (linked == nullptr) {
    throw DanglingWeakPtrException<Media const>(link);
  }
  std::weak_ptr<Track> const parent = linked->parentTrack();
  std::shared_ptr<Track> track = parent.lock();
  if (track == nullptr) {
    throw DanglingWeakPtrException<Track const>(parent);
  }
  // Both are returned as shared pointers, so the linked media and its track stay alive while the
  // caller works on them.
  return {std::move(linked), std::move(track)};
}

void Track::followEdit(OrvTime oldStart, Media const& media) {
  // `oldStart` must be the key the entry had before the edit, and the callers have already
  // confirmed that the media is stored there. The new range is read from the media, so this has to
  // run after the edit.
  auto const [entry, moved] = medias_.reposition(medias_.find(oldStart), media.storedTrackRange());
  if (!moved) {
    throw OrvantaFatalException("a media's edit gave it a track range its track refuses");
  }
}

std::weak_ptr<Media> const* Track::linkAt(Media& media, std::size_t position) {
  auto const begin = media.linkBegin();
  // With two links, positions 0 and 1 give their addresses and position 2 gives null, which is
  // what ends the loops that call this.
  return position < static_cast<std::size_t>(media.linkEnd() - begin) ? &begin[position] : nullptr;
}

void Track::editLinked(Media& media, bool alsoLinked, bool skipRefused, LinkedEdit const& edit) {
  if (!alsoLinked) {
    return;
  }
  for (std::size_t i = 0; std::weak_ptr<Media> const* const link = linkAt(media, i); ++i) {
    // The try block sits inside the loop so that `skipRefused` can carry on with the next link.
    // Only `OrvantaException` and what derives from it is swallowed; other exceptions reach the
    // caller.
    try {
      auto const [linked, track] = linkedMediaAndTrack(*link);
      edit(*track, linked);
    } catch (OrvantaException const&) {
      // The media itself is edited; a linked media that refuses is left as it is.
      if (!skipRefused) {
        return;
      }
    }
  }
}

void Track::applyOffsetEdit(std::shared_ptr<Media> const& media, OffsetEdit edit, OrvTime offset,
                            bool alsoLinked) {
  // Read before the edit because a move or a start trim changes it. If the editor throws,
  // `followEdit` is not reached and the entry still matches the unedited media.
  OrvTime const oldStart = media->trackRange().start;
  ParentedMediaEditor editor(media);
  (editor.*edit)(offset);
  followEdit(oldStart, *media);
  // Captured by reference, so that the edit fits in the function without allocating: an undo
  // needs no memory.
  editLinked(*media, alsoLinked, false,
             [&edit, &offset](Track& track, std::shared_ptr<Media> const& linked) {
               // The linked track repeats the edit and re-keys its own entry; false stops it from
               // following the links of `linked` in turn.
               track.applyOffsetEdit(linked, edit, offset, false);
             });
}

SafeRational Track::applyRationalStretch(std::shared_ptr<Media> const& media, SafeRational factor,
                                         bool alsoLinked) {
  SafeRational const scalar = ParentedMediaEditor(media).rationalStretch(factor);
  // Reading the start after the edit is correct here, unlike for a move: a stretch leaves the
  // start alone, so it is still the key and only the stored end changes.
  followEdit(media->trackRange().start, *media);
  // Linked media are given the requested `factor`, not the scalar this media settled on, so each
  // one arrives at its own nearest value.
  editLinked(*media, alsoLinked, true,
             [&factor](Track& track, std::shared_ptr<Media> const& linked) {
               track.applyRationalStretch(linked, factor, false);
             });
  return scalar;
}

double Track::applyStretch(std::shared_ptr<Media> const& media, double factor, bool alsoLinked) {
  double const scalar = ParentedMediaEditor(media).stretch(factor);
  // The entry is updated before the links are visited, so a linked media on this same track is
  // handled against a store that already matches this edit.
  followEdit(media->trackRange().start, *media);
  editLinked(*media, alsoLinked, true,
             [factor](Track& track, std::shared_ptr<Media> const& linked) {
               track.applyStretch(linked, factor, false);
             });
  return scalar;
}

// ---- Observers and parents

void Track::attachAddObserver(TrackAddObserver* observer) const {
  addObservers_.attach(observer);
}

void Track::detachAddObserver(TrackAddObserver* observer) const {
  addObservers_.detach(observer);
}

std::weak_ptr<Mixer const> Track::parentMixer() const {
  return parentMixer_;
}

void Track::setParentMixer(std::weak_ptr<Mixer const> mixer) {
  parentMixer_ = std::move(mixer);
}

void Track::reportChange() const {
  // `weak_from_this` gives an empty pointer where `shared_from_this` would throw, so asking for it
  // is harmless on a track that no shared pointer owns yet.
  ObservableForwarding::reportChange(weak_from_this());
}

// ---- Effects

Track::ConstEffectIterator Track::effectBegin() const {
  return detail::effectIteratorAt(*this, 0, projectMutex());
}

Track::ConstEffectIterator Track::effectEnd() const {
  return detail::effectIteratorAt(*this, numEffects(), projectMutex());
}

Track::EffectIterator Track::effectBegin() {
  return detail::effectIteratorAt(*this, 0);
}

Track::EffectIterator Track::effectEnd() {
  // Counts through the list itself because `numEffects` takes the read lock, and the mutable
  // iterators run under the write lock without taking one.
  return detail::effectIteratorAt(*this, effectList().numEffects());
}

// ---- Temporal

OrvTime Track::startTime() const {
  ProjectReadLock lock(projectMutex());
  // The first key is the earliest start, as the store is ordered by start; the empty case is split
  // off because there is no first entry to read.
  return medias_.empty() ? 0 : medias_.begin()->first;
}

OrvTime Track::endTime() const {
  ProjectReadLock lock(projectMutex());
  // The last entry by start need not end last: with a media over 0 to 100 and one of duration 0 at
  // 40, the last entry ends at 40 but the track ends at 100.
  return medias_.furthestEnd();
}

OrvTime Track::duration() const {
  // Held across both calls, which lock again themselves, so that no writer can change the track
  // between reading the end and reading the start.
  ProjectReadLock lock(projectMutex());
  return endTime() - startTime();
}

// ---- XML

void Track::xmlName(XMLOptions& options) const {
  options.writeName("Track");
}

void Track::xmlOfAttributes(XMLOptions& options, int indentation) const {
  identAttribute()->toXML(options, indentation, "name=\"ident\"");
}

void Track::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(projectMutex());
  contentXML(options, indentation);
  // No call closes this element: it is closed when `medias` goes out of scope, so the loop has to
  // stay within its lifetime.
  XmlElement medias(options, indentation, "Medias");
  int const inner = medias.body();
  for (auto const& entry : medias_) {
    entry.second->toXML(options, inner, std::string());
  }
}

// These definitions match the extern template declarations in the header, which keep other sources
// from making their own instances; without them those sources would not link.
template class EffectableForwarding<Track, EffectableReads::kCountAndList>;
template class ValueException<std::shared_ptr<Track const>>;

}  // namespace Orvanta
