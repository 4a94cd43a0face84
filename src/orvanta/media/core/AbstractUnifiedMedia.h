#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

// The base of the clips that are audio and visual at once: a unified media (an audio half and
// a visual half of one recording edited as one) and a group (a mixer of child tracks). One
// object answers the audio-media and the visual-media interfaces over a single `Media` part
// (both reach it as a virtual base), so code holding either interface, or the plain `Media`,
// reaches the same clip with one track range, one set of links and one identity. Both
// interfaces are virtual bases, so that a clip may take either side from a forwarding piece
// (`AudioMediaForwarding`, `VisualMediaForwarding`) beside this class. Dispatchers
// still tell the two kinds apart: each has an operation of its own.
//
// It adds no data and no operation: every operation of `Media`, `AudioMedia` and `VisualMedia`
// stays for the concrete clip to implement. Constructing and destroying it only runs its
// bases; neither notifies, locks or allocates.
class ORVANTA_EXPORT AbstractUnifiedMedia : public virtual AudioMedia, public virtual VisualMedia {
 public:
  ~AbstractUnifiedMedia() override;

 protected:
  // For the concrete clips, whose constructors give the `Media` part what it needs.
  AbstractUnifiedMedia();
  AbstractUnifiedMedia(AbstractUnifiedMedia const& other);
  AbstractUnifiedMedia& operator=(AbstractUnifiedMedia const&) = delete;
};

}  // namespace Orvanta
