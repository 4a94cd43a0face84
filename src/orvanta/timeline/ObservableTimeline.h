#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class Mixer;
class Observable;

// A timeline as a media observer watches it: an observable holder of at most one visual mixer
// and at most one audio mixer, whose notifications say that its mixers may have changed. The
// timeline implements it.
class ORVANTA_EXPORT ObservableTimeline {
 public:
  virtual ~ObservableTimeline();

  // The visual mixer, or the audio mixer, as a mixer; empty when there is none. Read under the
  // project's read lock.
  virtual std::shared_ptr<Mixer const> visualMixerOfTimeline() const = 0;
  virtual std::shared_ptr<Mixer const> audioMixerOfTimeline() const = 0;

  // What notifies when the timeline changes (the timeline itself).
  virtual Observable const& timelineSubject() const = 0;
};

}  // namespace Orvanta
