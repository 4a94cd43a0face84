#pragma once

#include <memory>
#include <utility>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/Transition.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

// The part an audio or image transition inherits beside its media implementation, naming
// itself: `class ImageTransition : public ImageMedia, public TransitionKind<ImageTransition>`.
// It makes the transitions (the kind befriends it and has a constructor from a duration and the
// project) and answers `Transition` from the media: its track range, the first effect of its
// list and the media itself. `Media` is a virtual base, so this part shares the kind's one
// `Media`. `transitionEffect` takes the project's read lock.
template <typename Kind>
class ORVANTA_EXPORT TransitionKind : public Transition, public virtual Media {
 public:
  // A transition on the track range (0, duration), without effect; its media range is the
  // kind's. A negative duration is refused with `ValueException<OrvTime>` "invalid media
  // duration".
  static std::shared_ptr<Kind> create(OrvTime duration,
                                      std::weak_ptr<ThreadSafe const> projectMutex) {
    return std::shared_ptr<Kind>(new Kind(duration, projectMutex));
  }
  // The same, holding `effect` (added with the kind's `addEffect`) when it is not empty.
  static std::shared_ptr<Kind> create(OrvTime duration, std::shared_ptr<Effect> effect,
                                      std::weak_ptr<ThreadSafe const> projectMutex) {
    std::shared_ptr<Kind> transition = create(duration, std::move(projectMutex));
    if (effect != nullptr) {
      transition->addEffect(std::move(effect));
    }
    return transition;
  }

  // The track range.
  Range<OrvTime> transitionRange() const override { return trackRange(); }
  // The effect at index 0, or empty.
  std::shared_ptr<Effect const> transitionEffect() const override {
    ProjectReadLock lock(projectMutex());
    return numEffects() >= 1 ? effectAtIndex(0) : nullptr;
  }
  // This media; it must be owned by a shared pointer (`std::bad_weak_ptr` otherwise).
  std::shared_ptr<Media const> transitionMediaRepresentation() const override {
    return shared_from_this();
  }
};

}  // namespace Orvanta
