#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class AudioMedia;
class Media;
class VisualMedia;

// The media of one track that lie in a time range, each with the part of its track range
// inside that range, in the order they were added (start order, as the tracks' `subSection`
// builds it). Each entry keeps its media alive. A track hands one out by shared pointer and
// never changes it afterwards; readers walk it by index or by iterator.
//
//   for (auto const& [media, part] : *track->subSection(Range<OrvTime>(0, 100))) { ... }
template <typename T>
class ORVANTA_EXPORT TrackSubSection : public OrvObject {
 public:
  // A media and its part inside the range, in track time.
  using Entry = std::pair<std::shared_ptr<T>, Range<OrvTime>>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // No entries.
  TrackSubSection() = default;

  // Appends the entry (`media`, `range`).
  void add(std::shared_ptr<T> media, Range<OrvTime> const& range) {
    entries_.emplace_back(std::move(media), range);
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entry at `index`; throws `std::out_of_range` when there is none.
  Entry const& at(std::size_t index) const { return entries_.at(index); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

extern template class ORVANTA_EXPORT TrackSubSection<AudioMedia>;
extern template class ORVANTA_EXPORT TrackSubSection<Media>;
extern template class ORVANTA_EXPORT TrackSubSection<VisualMedia>;

}  // namespace Orvanta
