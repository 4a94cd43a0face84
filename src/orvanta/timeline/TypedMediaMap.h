#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/timeline/TrackMediaTree.h"

namespace Orvanta {

class AudioMedia;
class VisualMedia;

// A track's media seen as media of kind T (`VisualMedia` or `AudioMedia`), by start time: the
// typed view behind the typed iterators of the visual and audio kinds of track. It is no copy:
// it reads the track's own store, so it is up to date at every read, and a read costs what the
// same read of the store costs (a lookup logarithmic time, a walk linear in what it walks),
// however many media the track holds and whatever changed since the last read. A media of the
// track that is no T stands in it as an empty pointer.
//
// It reads like a `std::map<OrvTime, std::shared_ptr<T>>` that cannot be written: `->first` is
// the start, `->second` the media as a T, cast from the stored media when the iterator comes
// to it and held by the iterator. So a reference to an entry stays good until its iterator
// steps or goes; any change of the track's media invalidates every iterator, as for the store.
//
// Locking: none of its own. The caller holds the project's lock while it reads, as for the
// store: a reader the read lock, the writer the write lock.
template <typename T>
class ORVANTA_EXPORT TypedMediaMap {
 public:
  using key_type = OrvTime;
  using mapped_type = std::shared_ptr<T>;
  using value_type = std::pair<OrvTime, std::shared_ptr<T>>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = value_type const&;
  using const_reference = value_type const&;

  class const_iterator;
  using iterator = const_iterator;

  // The media of `store`, which must outlive the view.
  explicit TypedMediaMap(TrackMediaTree const& store) noexcept : store_(&store) {}
  // A view belongs to its track's store: a track's copy makes its own.
  TypedMediaMap(TypedMediaMap const&) = delete;
  TypedMediaMap& operator=(TypedMediaMap const&) = delete;

  const_iterator begin() const;
  const_iterator end() const noexcept;
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const noexcept { return end(); }

  size_type size() const noexcept { return store_->size(); }
  bool empty() const noexcept { return store_->empty(); }

  // The entry starting at `start`, or the end.
  const_iterator find(OrvTime start) const;
  bool contains(OrvTime start) const noexcept { return store_->contains(start); }
  size_type count(OrvTime start) const noexcept { return store_->count(start); }
  // The first entry starting at `start` or later (`lower_bound`), or later than `start`
  // (`upper_bound`); the end when there is none.
  const_iterator lower_bound(OrvTime start) const;
  const_iterator upper_bound(OrvTime start) const;

 private:
  const_iterator at(TrackMediaTree::const_iterator position) const;

  TrackMediaTree const* store_;
};

// A position in a `TypedMediaMap`: a position in the store and the entry there as a T. A
// forward iterator; entries are read-only.
template <typename T>
class ORVANTA_EXPORT TypedMediaMap<T>::const_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = TypedMediaMap::value_type;
  using difference_type = std::ptrdiff_t;
  using reference = value_type const&;
  using pointer = value_type const*;

  // A singular iterator.
  const_iterator() = default;

  reference operator*() const noexcept { return entry_; }
  pointer operator->() const noexcept { return &entry_; }

  const_iterator& operator++() {
    ++position_;
    load();
    return *this;
  }
  const_iterator operator++(int) {
    const_iterator before = *this;
    ++*this;
    return before;
  }

  friend bool operator==(const_iterator const& a, const_iterator const& b) noexcept {
    return a.position_ == b.position_;
  }

 private:
  friend class TypedMediaMap;

  const_iterator(TrackMediaTree::const_iterator position, TrackMediaTree::const_iterator end)
      : position_(position), end_(end) {
    load();
  }

  // Reads the entry at the position (nothing at the end).
  void load();

  TrackMediaTree::const_iterator position_;
  TrackMediaTree::const_iterator end_;
  value_type entry_;
};

extern template class ORVANTA_EXPORT TypedMediaMap<AudioMedia>;
extern template class ORVANTA_EXPORT TypedMediaMap<VisualMedia>;

}  // namespace Orvanta
