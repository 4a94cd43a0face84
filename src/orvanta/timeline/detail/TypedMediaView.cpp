/*
 * Keeps a map of a track's media cast to one type, repaired lazily when it is read. Both `view`
 * overloads reconcile under the mutex and return a reference that outlives that guard, so the
 * project's lock has to protect the walk that follows.
 */
#include "orvanta/timeline/detail/TypedMediaView.h"

#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/VisualMedia.h"

namespace Orvanta::detail {

template <typename T>
TypedMediaView<T>::TypedMediaView(TypedMediaView const& /*other*/) {}

template <typename T>
TypedMediaView<T>::~TypedMediaView() = default;

template <typename T>
typename TypedMediaView<T>::Map const& TypedMediaView<T>::view(MediaMap const& medias,
                                                               std::uint64_t changes) const {
  std::lock_guard<std::mutex> const guard(mutex_);
  reconcile(medias, changes);
  return map_;
}

template <typename T>
typename TypedMediaView<T>::Map& TypedMediaView<T>::view(MediaMap const& medias,
                                                         std::uint64_t changes) {
  std::lock_guard<std::mutex> const guard(mutex_);
  reconcile(medias, changes);
  // Set after reconciling, which clears the flag; the other way round, the caller's writes would
  // go unnoticed at the next read.
  written_ = true;
  return map_;
}

template <typename T>
void TypedMediaView<T>::reconcile(MediaMap const& medias, std::uint64_t changes) const {
  if (changes == seen_ && !written_) {
    return;
  }
  // One walk over both in start order.
  auto entry = map_.begin();
  for (auto const& [start, media] : medias) {
    // Drops starts the track no longer has. With view starts 0 and 10 and track starts 5 and 10, 0
    // is erased, 5 is inserted before 10, and 10 is compared in place.
    while (entry != map_.end() && entry->first < start) {
      entry = map_.erase(entry);
    }
    T* const typed = dynamic_cast<T*>(media.get());
    if (entry != map_.end() && entry->first == start) {
      // An unchanged entry is not written; two empty pointers also count as equal.
      if (entry->second.get() != typed) {
        entry->second = std::dynamic_pointer_cast<T>(media);
      }
      ++entry;
    } else {
      map_.emplace_hint(entry, start, std::dynamic_pointer_cast<T>(media));
    }
  }
  // Erasing an empty tail would still reset an empty map, a write another reader could see.
  if (entry != map_.end()) {
    map_.erase(entry, map_.end());
  }
  seen_ = changes;
  written_ = false;
}

template class TypedMediaView<AudioMedia>;
template class TypedMediaView<VisualMedia>;

}  // namespace Orvanta::detail
