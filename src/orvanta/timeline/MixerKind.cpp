/*
 * Gives a mixer kind typed access to tracks that the base `Mixer` stores untyped. `addTrack` tests
 * the type at run time, and the later reads by index or iterator rely on that test and cast
 * statically. On a const mixer the reads happen under the project's read lock, on a mutable one
 * they take none. The bodies live here rather than in the header, so the instantiations at the end
 * are what other units link against.
 */
#include "orvanta/timeline/MixerKind.h"

#include <utility>

#include "orvanta/foundation/TypeException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/VisualMixer.h"

namespace Orvanta {

template <typename Kind, typename KindTrack>
MixerKind<Kind, KindTrack>::MixerKind(std::weak_ptr<ThreadSafe const> projectMutex)
    : Mixer(std::move(projectMutex)) {}

template <typename Kind, typename KindTrack>
MixerKind<Kind, KindTrack>::MixerKind(MixerKind const& other) = default;

template <typename Kind, typename KindTrack>
MixerKind<Kind, KindTrack>::~MixerKind() = default;

template <typename Kind, typename KindTrack>
Kind* MixerKind<Kind, KindTrack>::lockedCopy() const {
  // Held until the copy constructor has run, so that no writer changes the mixer halfway through.
  // The caller owns the raw pointer returned.
  ProjectReadLock lock(projectMutex());
  return new Kind(static_cast<Kind const&>(*this));
}

template <typename Kind, typename KindTrack>
void MixerKind<Kind, KindTrack>::addTrack(std::shared_ptr<Track> track, int index) {
  // An empty pointer casts to an empty pointer, so one test refuses both it and a track of another
  // kind. The static casts below depend on this test: a stored track of another kind would make
  // them undefined behaviour.
  if (std::dynamic_pointer_cast<KindTrack>(track) == nullptr) {
    throw TypeException(Kind::kTrackRefusal);
  }
  addTrackSansTypeCheck(std::move(track), index);
}

template <typename Kind, typename KindTrack>
std::shared_ptr<KindTrack> MixerKind<Kind, KindTrack>::trackAtIndex(unsigned int index) {
  return std::static_pointer_cast<KindTrack>(storedTrack(index));
}

template <typename Kind, typename KindTrack>
std::shared_ptr<KindTrack const> MixerKind<Kind, KindTrack>::trackAtIndex(
    unsigned int index) const {
  ProjectReadLock lock(projectMutex());
  return std::static_pointer_cast<KindTrack const>(storedTrack(index));
}

template <typename Kind, typename KindTrack>
typename MixerKind<Kind, KindTrack>::KindTrackIterator MixerKind<Kind, KindTrack>::trackBegin() {
  return KindTrackIterator(static_cast<Kind&>(*this), 0, trackAt);
}

template <typename Kind, typename KindTrack>
typename MixerKind<Kind, KindTrack>::KindTrackIterator MixerKind<Kind, KindTrack>::trackEnd() {
  // Qualified, because the unqualified name is this method itself and would recurse without end.
  // Only the position is taken from the base iterator.
  return KindTrackIterator(static_cast<Kind&>(*this), Mixer::trackEnd().position(), trackAt);
}

template <typename Kind, typename KindTrack>
typename MixerKind<Kind, KindTrack>::ConstKindTrackIterator MixerKind<Kind, KindTrack>::trackBegin()
    const {
  return ConstKindTrackIterator(static_cast<Kind const&>(*this), 0, projectMutex(), constTrackAt);
}

template <typename Kind, typename KindTrack>
typename MixerKind<Kind, KindTrack>::ConstKindTrackIterator MixerKind<Kind, KindTrack>::trackEnd()
    const {
  // The iterator is built before this lock is released, and it holds the project read-locked
  // itself, so the count cannot go stale in between. With three tracks the positions are 0, 1 and
  // 2, and the end stands at 3.
  ProjectReadLock lock(projectMutex());
  return ConstKindTrackIterator(static_cast<Kind const&>(*this), numTracks(), projectMutex(),
                                constTrackAt);
}

template <typename Kind, typename KindTrack>
std::shared_ptr<KindTrack> MixerKind<Kind, KindTrack>::trackAt(Kind& owner, long long position) {
  // `owner` is mutable, so this picks the overload that takes no lock.
  return owner.trackAtIndex(static_cast<unsigned int>(position));
}

template <typename Kind, typename KindTrack>
std::shared_ptr<KindTrack const> MixerKind<Kind, KindTrack>::constTrackAt(Kind const& owner,
                                                                          long long position) {
  // Reads the stored track directly, since the const `trackAtIndex` would take the read lock again
  // at each step although the iterator already holds it.
  return std::static_pointer_cast<KindTrack const>(
      owner.storedTrack(static_cast<unsigned int>(position)));
}

template <typename Kind, typename KindTrack>
std::shared_ptr<Kind> MixerKind<Kind, KindTrack>::copyPortion(Range<OrvTime> const& range,
                                                              TrackSet const& tracks,
                                                              CopyMap* copies) const {
  // The base answers in its own type. The static cast is not checked, so it holds only while
  // `copyMixerPortion` builds its result as a `Kind`.
  return std::static_pointer_cast<Kind>(copyMixerPortion(range, tracks, copies));
}

template <typename Kind, typename KindTrack>
std::shared_ptr<Kind> MixerKind<Kind, KindTrack>::copyPortion(
    std::vector<std::shared_ptr<Media const>> const& medias, CopyMap* copies) const {
  return std::static_pointer_cast<Kind>(copyMixerPortion(medias, copies));
}

template <typename Kind, typename KindTrack>
void MixerKind<Kind, KindTrack>::xmlName(XMLOptions& options) const {
  options.writeName(Kind::kXmlName);
}

// A new kind needs its own line here, with its header and its track's header included above;
// without it, calls to these members do not link.
template class MixerKind<GenericMixer, GenericTrack>;
template class MixerKind<AudioMixer, AudioTrack>;
template class MixerKind<VisualMixer, AbstractVisualTrack>;

}  // namespace Orvanta
