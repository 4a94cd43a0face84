/*
 * Gives a track's media and sub-sections as one media type, reading the track's own store through
 * `typedMedia_`. Each public read takes the project's read lock first.
 */
#include "orvanta/timeline/detail/TypedTrack.h"

#include <utility>

#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta::detail {

template <typename T>
TypedTrack<T>::TypedTrack(std::weak_ptr<ThreadSafe const> projectMutex)
    : Track(std::move(projectMutex)), typedMedia_(mediaMap()) {}

// The view is built on this track's own map, ready once the `Track` base is constructed; copying
// the other's view would tie it to the other's media.
template <typename T>
TypedTrack<T>::TypedTrack(TypedTrack const& other) : Track(other), typedMedia_(mediaMap()) {}

template <typename T>
TypedTrack<T>::~TypedTrack() = default;

template <typename T>
typename TypedTrack<T>::ConstTypedIterator TypedTrack<T>::typeSafeMediaBegin() const {
  ProjectReadLock lock(projectMutex());
  // The iterator is built before `lock` is released, so its own hold on the project begins without
  // a gap.
  return ConstTypedIterator(typedMedia_.cbegin(), projectMutex());
}

template <typename T>
typename TypedTrack<T>::ConstTypedIterator TypedTrack<T>::typeSafeMediaEnd() const {
  ProjectReadLock lock(projectMutex());
  return ConstTypedIterator(typedMedia_.cend(), projectMutex());
}

template <typename T>
std::shared_ptr<TrackSubSection<T>> TypedTrack<T>::subSection(Range<OrvTime> const& range) const {
  ProjectReadLock lock(projectMutex());
  return this->template sectionOf<T>(range);
}

template class TypedTrack<AudioMedia>;
template class TypedTrack<VisualMedia>;

}  // namespace Orvanta::detail
