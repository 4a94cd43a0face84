#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/detail/TrackRangeWatcher.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// A track's media with their track ranges, in start order, in flat arrays: the starts alone
// (what a search reads) and, at the same positions, each range with its media. A lookup reads
// a few cache lines of these arrays instead of a map's nodes and the media themselves.
//
// The track keeps it in step with its map: it inserts and erases beside the map, and, as the
// watcher of each media it holds, hears of every change of a media's range, from whatever route,
// and moves the entry with it. Code that changes the map directly (`Track::mediaMap`) marks the
// index stale; the next read rebuilds it from the map.
//
// Locking: changes run under the project's write lock. Reads run under its read lock; the one
// that finds the index stale rebuilds it under the index's own mutex, taken after the project's
// lock, while the others wait for it.
class MediaIndex final : public TrackRangeWatcher {
 public:
  using Position = std::size_t;

  struct Entry {
    Range<OrvTime> range;
    std::shared_ptr<Media> media;
  };

  MediaIndex() = default;
  MediaIndex(MediaIndex const&) = delete;
  MediaIndex& operator=(MediaIndex const&) = delete;
  ~MediaIndex() = default;

  // ---- Changes, under the write lock

  // Makes room for one more entry; throws `std::bad_alloc` and changes nothing when it cannot.
  void reserveOneMore();
  // Enters `media` at `range`; room was made for it first (`reserveOneMore`).
  void insert(std::shared_ptr<Media> const& media, Range<OrvTime> const& range) noexcept;
  // Takes `media` out.
  void erase(Media const& media) noexcept;
  // Moves the entry of `media` to its stored range.
  void trackRangeChanged(Media const& media, Range<OrvTime> const& previous) noexcept override;

  // Marks the index stale until the last direct change of the map ends (`endDirectChange`):
  // until then every read rebuilds it.
  void beginDirectChange() noexcept;
  void endDirectChange() noexcept;

  // ---- Reads, under the read lock

  // Brings a stale index in line with `medias` (each media at its stored range); may throw
  // `std::bad_alloc`, and the index stays stale.
  template <typename Map>
  void refresh(Map const& medias) const;

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  OrvTime start(Position position) const { return starts_[position]; }
  Range<OrvTime> const& range(Position position) const { return entries_[position].range; }
  std::shared_ptr<Media> const& media(Position position) const { return entries_[position].media; }
  // The first position whose start is later than `t` (`upperBound`), or not earlier than `t`
  // (`lowerBound`); `size()` when there is none.
  Position upperBound(OrvTime t) const {
    return static_cast<Position>(std::upper_bound(starts_.begin(), starts_.end(), t) -
                                 starts_.begin());
  }
  Position lowerBound(OrvTime t) const {
    return static_cast<Position>(std::lower_bound(starts_.begin(), starts_.end(), t) -
                                 starts_.begin());
  }

 private:
  // The position of `media`, which starts at `start` when the index is in step.
  Position find(Media const& media, OrvTime start) const noexcept;
  // Rebuilds from the media given in map order.
  void rebuild(std::vector<std::shared_ptr<Media>> const& medias) const;

  mutable std::vector<OrvTime> starts_;
  mutable std::vector<Entry> entries_;
  // Direct changes of the map under way; the index is stale while any is, and after.
  int directChanges_ = 0;
  mutable std::atomic<bool> stale_{false};
  mutable std::mutex refreshing_;
};

template <typename Map>
void MediaIndex::refresh(Map const& medias) const {
  if (!stale_.load(std::memory_order_acquire)) {
    return;
  }
  std::lock_guard<std::mutex> const guard(refreshing_);
  if (!stale_.load(std::memory_order_relaxed)) {
    return;
  }
  std::vector<std::shared_ptr<Media>> listed;
  listed.reserve(medias.size());
  for (auto const& entry : medias) {
    listed.push_back(entry.second);
  }
  rebuild(listed);
  if (directChanges_ == 0) {
    stale_.store(false, std::memory_order_release);
  }
}

}  // namespace Orvanta::detail
