/*
 * Keeps two parallel arrays, starts and entries, sorted by start, so that a position means the
 * same media in both. Each change applies the same shift to both arrays. While the index is stale
 * the changes return early, since the next refresh rebuilds everything from the map. Adding a
 * media takes two steps: `reserveOneMore`, which may throw, then `insert`, which must not.
 */
#include "orvanta/timeline/detail/MediaIndex.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "orvanta/media/Media.h"

namespace Orvanta::detail {

namespace {

// Moves the element at `from` to `to` in `values`, shifting those between by one.
template <typename T>
void moveElement(std::vector<T>& values, std::size_t from, std::size_t to) noexcept {
  // Rotating shifts elements in place without allocating. With a, b, c, d, moving 3 to 1 gives a,
  // d, b, c; equal positions change nothing.
  auto const begin = values.begin();
  if (to < from) {
    std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1);
  } else if (from < to) {
    std::rotate(begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1,
                begin + static_cast<std::ptrdiff_t>(to) + 1);
  }
}

}  // namespace

void MediaIndex::reserveOneMore() {
  if (stale_.load(std::memory_order_relaxed)) {
    return;
  }
  // Both arrays grow together, each by doubling; the second's failure leaves the first only
  // larger.
  std::size_t const wanted = starts_.size() + 1;
  // The capacity is doubled by hand because `reserve` may allocate just what it is asked for,
  // which would mean a reallocation at nearly every insert.
  if (starts_.capacity() < wanted) {
    starts_.reserve(std::max(wanted, 2 * starts_.capacity()));
  }
  if (entries_.capacity() < wanted) {
    entries_.reserve(std::max(wanted, 2 * entries_.capacity()));
  }
}

void MediaIndex::insert(std::shared_ptr<Media> const& media, Range<OrvTime> const& range) noexcept {
  if (stale_.load(std::memory_order_relaxed)) {
    return;
  }
  // Goes after entries with the same start. The room must be there already: an allocation that
  // threw here would end the program, as the function is noexcept.
  auto const offset = static_cast<std::ptrdiff_t>(upperBound(range.start));
  starts_.insert(starts_.begin() + offset, range.start);
  entries_.insert(entries_.begin() + offset, Entry{range, media});
}

void MediaIndex::erase(Media const& media) noexcept {
  if (stale_.load(std::memory_order_relaxed)) {
    return;
  }
  // The stored start is only a hint for the search; a media that is not in the index is ignored.
  Position const position = find(media, media.storedTrackRange().start);
  if (position == size()) {
    return;
  }
  auto const offset = static_cast<std::ptrdiff_t>(position);
  starts_.erase(starts_.begin() + offset);
  entries_.erase(entries_.begin() + offset);
}

void MediaIndex::trackRangeChanged(Media const& media, Range<OrvTime> const& previous) noexcept {
  if (stale_.load(std::memory_order_relaxed)) {
    return;
  }
  // The entry still sits where its old start put it, so the search uses `previous`, not the new
  // range.
  Position const position = find(media, previous.start);
  if (position == size()) {
    return;
  }
  Range<OrvTime> const range = media.storedTrackRange();
  entries_[position].range = range;
  starts_[position] = range.start;
  // The others stay in order: the entry goes after those that start at or before its start.
  auto const first = starts_.begin();
  auto const at = first + static_cast<std::ptrdiff_t>(position);
  Position target = position;
  // Slot `position` already holds the new start and may be out of order, so each search covers
  // only the sorted part on one side of it.
  if (position > 0 && range.start < *std::prev(at)) {
    target = static_cast<Position>(std::upper_bound(first, at, range.start) - first);
  } else if (position + 1 < size() && *std::next(at) < range.start) {
    // The 1 taken off accounts for the entry leaving its old slot. With starts 0, 10, 20, 30,
    // moving 10 to 25 finds 30 at position 3, so the target is 2 and the result 0, 20, 25, 30.
    target =
        static_cast<Position>(std::lower_bound(std::next(at), starts_.end(), range.start) - first) -
        1;
  }
  moveElement(starts_, position, target);
  moveElement(entries_, position, target);
}

void MediaIndex::beginDirectChange() noexcept {
  // A count rather than a flag, so overlapping changes work: a refresh clears the stale mark only
  // when none is open.
  ++directChanges_;
  stale_.store(true, std::memory_order_relaxed);
}

void MediaIndex::endDirectChange() noexcept {
  --directChanges_;
  // The mark stays set after the last change ends, so the next refresh picks up the map's final
  // state.
  stale_.store(true, std::memory_order_relaxed);
}

MediaIndex::Position MediaIndex::find(Media const& media, OrvTime start) const noexcept {
  // Several media may share a start, so the run of equal starts is walked and the media is matched
  // by address.
  for (Position position = lowerBound(start); position < size() && starts_[position] == start;
       ++position) {
    if (entries_[position].media.get() == &media) {
      return position;
    }
  }
  // Not where its start puts it: look everywhere.
  for (Position position = 0; position < size(); ++position) {
    if (entries_[position].media.get() == &media) {
      return position;
    }
  }
  return size();
}

void MediaIndex::rebuild(std::vector<std::shared_ptr<Media>> const& medias) const {
  // Both arrays are built aside and moved in at the end, so a failed allocation leaves the old
  // ones whole.
  std::vector<Entry> entries;
  entries.reserve(medias.size());
  for (std::shared_ptr<Media> const& media : medias) {
    if (media != nullptr) {
      entries.push_back(Entry{media->storedTrackRange(), media});
    }
  }
  // Stable, so media with equal starts keep their map order.
  std::stable_sort(entries.begin(), entries.end(), [](Entry const& left, Entry const& right) {
    return left.range.start < right.range.start;
  });
  std::vector<OrvTime> starts;
  // One spare place in each array leaves room for an `insert` whose `reserveOneMore` returned
  // early because the index was stale.
  starts.reserve(entries.size() + 1);
  entries.reserve(entries.size() + 1);
  for (Entry const& entry : entries) {
    starts.push_back(entry.range.start);
  }
  starts_ = std::move(starts);
  entries_ = std::move(entries);
}

}  // namespace Orvanta::detail
