#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/components/MediaImpl.h"
#include "orvanta/media/components/MediaMarkers.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class Effect;

// The implementation shared by the media that show a picture or play sound (`AudioMediaImpl`,
// `VisualMediaImpl`), written once: the timing, effects, edge modifications, links, observers,
// metadata and time conversion of `MediaImpl`, the project, ident, toc and quiz of
// `MediaMarkers` (no read locks), and what such a media adds to them:
//   - it is the parent of the effects it holds (`Effect::parentEffectable`) as well as their
//     time converter: adding or inserting an effect makes this media its parent once the list
//     has stored it, removing one clears its parent. Taking an effect needs the media owned by
//     a shared pointer: `std::bad_weak_ptr` otherwise, before anything changes; a refused
//     effect or index keeps its parent;
//   - joining a link group reports a change of the media;
//   - the parameters block of its XML is always written (`numParameters` is 1), and the body
//     ends with the "<ExtraData>" block when the media has extra-data providers.
// Changes report once, as every media change does (nothing while notifications are disabled,
// the media handed to an open update collection, its observers otherwise).
//
// Locking: `numParameters` takes the project's read lock, and the XML body takes it for its
// whole length; the rest locks as `MediaImpl` and `MediaMarkers` say.
class ORVANTA_EXPORT ContentMediaImpl : public MediaImpl,
                                        public MediaMarkers<MediaMarkerReads::kNone> {
 public:
  ~ContentMediaImpl() override;

  // ---- Links: as `MediaImpl`, and joining a link group reports a change of this media.

  void joinLinkGroup(std::shared_ptr<Media> const& other) override;

  // ---- Counts: 1, whatever the kind lists, so that the parameters block of the XML body is
  //      always written. Read-locked.

  int numParameters() const override;

  // ---- XML

  // The body of `MediaImpl` (parameters, effects, attributes and metadata blocks, links, edge
  // modifications), then the "<ExtraData>" block when the media has extra-data providers.
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // A media showing `mediaRange` of its source within the two limits (see `MediaImpl`), bound
  // to `projectMutex`.
  ContentMediaImpl(Range<OrvTime> const& mediaRange, double minMediaStart, double maxMediaEnd,
                   std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The `MediaImpl` copy and the `MediaMarkers` copy. The caller of `clone` completes the copy
  // with `setupSharedClone`, which makes it the parent of its effects.
  ContentMediaImpl(ContentMediaImpl const& other);
  ContentMediaImpl& operator=(ContentMediaImpl const&) = delete;

 private:
  // The effect wiring: owned by a shared pointer before an effect is taken; the parent and the
  // time converter set on taking, cleared on letting go.
  void checkCanTakeEffect() const override;
  void effectTaken(Effect& effect) override;
  void effectReleased(Effect& effect) override;
};

}  // namespace Orvanta
