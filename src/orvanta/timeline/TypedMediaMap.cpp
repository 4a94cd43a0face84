/*
 * Turns positions in a track's store into iterators that carry the entry there as a typed media.
 * The lookups ask the store for a position and pass it through `at`, whose iterator loads its
 * entry at once; each step loads again. Nothing is cached in the view itself.
 */
#include "orvanta/timeline/TypedMediaMap.h"

#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

namespace {

// The second parameter is never read: its type alone picks the overload for T.
VisualMedia* typedPart(Media& media, VisualMedia const* /*kind*/) noexcept {
  return media.asVisualMedia();
}

AudioMedia* typedPart(Media& media, AudioMedia const* /*kind*/) noexcept {
  return media.asAudioMedia();
}

}  // namespace

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::begin() const {
  return at(store_->begin());
}

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::end() const noexcept {
  // Filled in by hand rather than through `at`, so nothing is loaded.
  const_iterator position;
  position.position_ = position.end_ = store_->end();
  return position;
}

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::find(OrvTime start) const {
  return at(store_->find(start));
}

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::lower_bound(OrvTime start) const {
  return at(store_->lower_bound(start));
}

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::upper_bound(OrvTime start) const {
  return at(store_->upper_bound(start));
}

template <typename T>
typename TypedMediaMap<T>::const_iterator TypedMediaMap<T>::at(
    TrackMediaTree::const_iterator position) const {
  return const_iterator(position, store_->end());
}

template <typename T>
void TypedMediaMap<T>::const_iterator::load() {
  // The end has no element to read, so the entry is emptied, which also lets go of the last media.
  if (position_ == end_) {
    entry_ = value_type();
    return;
  }
  std::shared_ptr<Media> const& media = position_->second;
  T* const typed = typedPart(*media, static_cast<T const*>(nullptr));
  entry_.first = position_->first;
  if (typed != nullptr) {
    // Shares ownership with the stored pointer but points at the typed part, so the iterator keeps
    // the whole media alive.
    entry_.second = std::shared_ptr<T>(media, typed);
  } else {
    // Clears what the previous position left here.
    entry_.second.reset();
  }
}

template class TypedMediaMap<AudioMedia>;
template class TypedMediaMap<VisualMedia>;

}  // namespace Orvanta
