#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/model/ConstIterator.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/TransformerImpl.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/TrackSubSection.h"
#include "orvanta/timeline/TypedMediaMap.h"
#include "orvanta/timeline/detail/TypedTrack.h"

namespace Orvanta {

class VisualMedia;

// The base of the tracks that carry pictures, the visual track and the image track, which
// admit only visual media. Beside what every track has, it carries one transform for the whole
// track (the five keyframed groups of `TransformerImpl`, their keyframe times unscaled) and a
// typed view of its media as `VisualMedia`, walked with the visual iterators below.
//
// It answers 2 parameters although it lists none (the transform is written in its own block),
// so its XML holds an empty parameters block; its body is every track's, then the transform at
// the level of "<Medias>":
//
//   <VisualTrack id="1"  >
//    <Parameters>
//    </Parameters>
//    <Attributes>...</Attributes>      (the visual track only)
//    <Medias>
//    </Medias>
//    <Transformer>
//     (translation, rotation, shear, scale and anchor)
//    </Transformer>
//   </VisualTrack>
//
// Locking as for every track. The typed view is the track's own store seen as visual media
// (`TypedMediaMap`), read under the project's read lock (the const iterators keep it while they
// live) or by the writer (the mutable iterators).
class ORVANTA_EXPORT AbstractVisualTrack : public detail::TypedTrack<VisualMedia>,
                                           public TransformerImpl {
 public:
  // Start time to visual media, in start order: a read-only view of the track's media.
  using VisualMediaMap = TypedMediaMap<VisualMedia>;
  // Keeps the project read-locked while it or a copy lives.
  using ConstVisualMediaIterator = ConstIterator<VisualMediaMap>;

  ~AbstractVisualTrack() override;

  // The track's media as visual media (an empty pointer for a media of another kind, placed
  // without the kind check), by start time: the view of the track's own media, up to date at
  // every read. The reference lives as long as the track; the caller reads through it under
  // the project's lock. No lock.
  VisualMediaMap const& visualMediaMap() const { return typedMedia(); }

  // The typed view from its first entry, and its end; entries are read-only. The mutable
  // iterators take no lock, for code under the project's write lock; the const ones keep the
  // project read-locked, as `typeSafeMediaBegin` and `typeSafeMediaEnd` do (`TypedTrack`, which
  // also gives `subSection`, the media that collide with a range as visual media).
  VisualMediaMap::iterator visualMediaBegin() { return typedMedia().begin(); }
  VisualMediaMap::iterator visualMediaEnd() { return typedMedia().end(); }
  ConstVisualMediaIterator visualMediaBegin() const { return typeSafeMediaBegin(); }
  ConstVisualMediaIterator visualMediaEnd() const { return typeSafeMediaEnd(); }

  // 2, read-locked, although its parameter list (`NestedSubTimeline`'s, empty) lists none: the
  // transform is not listed.
  int numParameters() const override;

  // Every track's body, then the "Transformer" block at the same level. Read-locked.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // An empty track bound to `projectMutex`, with the identity transform.
  explicit AbstractVisualTrack(std::weak_ptr<ThreadSafe const> projectMutex);
  // Every track's copy (no media) with clones of the other's transform groups, and a view of
  // its own media.
  AbstractVisualTrack(AbstractVisualTrack const& other);
  AbstractVisualTrack& operator=(AbstractVisualTrack const&) = delete;
};

}  // namespace Orvanta
