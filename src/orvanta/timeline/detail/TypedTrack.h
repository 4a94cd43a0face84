#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackSubSection.h"
#include "orvanta/timeline/TypedMediaMap.h"

namespace Orvanta {

class AudioMedia;
class VisualMedia;

}  // namespace Orvanta

namespace Orvanta::detail {

// The typed view that the visual and the audio tracks give of their media, written once: the
// track's own store seen as media of kind T (`TypedMediaMap`, `VisualMedia` or `AudioMedia`),
// up to date at every read, walked from its first entry to its end, and the track's
// sub-sections as T. The kind derives from it in place of `Track` and names the walks after T
// (`visualMediaBegin`, `audioMediaBegin`).
//
// Locking: the const iterators keep the project read-locked while they live and `subSection`
// is read-locked; the view itself takes no lock, for code under the project's write lock.
template <typename T>
class ORVANTA_EXPORT TypedTrack : public Track {
 public:
  // Start time to media of kind T, in start order: a read-only view of the track's media.
  using TypedMap = TypedMediaMap<T>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstTypedIterator = ConstIterator<TypedMap>;

  // The typed view from its first entry, and its end: the track's media as T (an empty pointer
  // for a media of another kind, placed without the kind check), by start time; entries are
  // read-only.
  ConstTypedIterator typeSafeMediaBegin() const;
  ConstTypedIterator typeSafeMediaEnd() const;

  // The media that collide with `range`, in start order, each as a T (empty when it is none)
  // with the part of its track range inside `range`.
  std::shared_ptr<TrackSubSection<T>> subSection(Range<OrvTime> const& range) const;

 protected:
  // An empty track bound to `projectMutex`, with a view of its own media.
  explicit TypedTrack(std::weak_ptr<ThreadSafe const> projectMutex);
  // Every track's copy (no media), with a view of its own media.
  TypedTrack(TypedTrack const& other);
  TypedTrack& operator=(TypedTrack const&) = delete;
  ~TypedTrack() override;

  // The view itself, which lives as long as the track; the caller reads through it under the
  // project's lock. No lock.
  TypedMap const& typedMedia() const noexcept { return typedMedia_; }

 private:
  TypedMap const typedMedia_;
};

// Declared before the kinds derive from them: an instance made before its declaration would
// not take the export mark.
extern template class ORVANTA_EXPORT TypedTrack<AudioMedia>;
extern template class ORVANTA_EXPORT TypedTrack<VisualMedia>;

}  // namespace Orvanta::detail
