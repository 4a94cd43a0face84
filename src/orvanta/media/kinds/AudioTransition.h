#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/components/AudioMediaImpl.h"
#include "orvanta/media/components/MediaKindBase.h"
#include "orvanta/media/components/TransitionKind.h"
#include "orvanta/media/editors/MediaEditorPair.h"

namespace Orvanta {

// A clip on an audio track that stands for the passage from one clip to the next: a length
// and the effect that makes the passage, and nothing to play of its own (no file, no source,
// no channels, sample rate and bit depth 0). Its transition effect is the first effect of its
// effect list; it may hold more. It is edited as a still: moves and trims change only its
// place and length on the track (its media range stays (0, the duration it was made with)),
// and no trim limit applies.
//
// Written as "AudioTransition" with the attributes start and duration only, and the audio
// media body (its effects in the effects block):
//
//   <AudioTransition id="1" start="0" duration="100" >
//    <Parameters> ... <Effects> ... <Attributes> ...
//   </AudioTransition>
//
// Locking: `transitionEffect` and both parameter-time conversions take the project's read
// lock; the rest locks as `AudioMediaImpl`.
class ORVANTA_EXPORT AudioTransition : public AudioMediaImpl,
                                       public TransitionKind<AudioTransition>,
                                       public MediaKindBase<AudioTransition>,
                                       public StaticEditors {
 public:
  ~AudioTransition() override;

  // A copy with clones of the effects; no edge modifications are carried over and no lock is
  // taken. Owned by the caller, to be completed with `setupSharedClone`.
  [[nodiscard]] AudioTransition* clone() const override;

  // Empty.
  std::string description() const override;

  // ---- Audio

  // Always throws `OrvantaException` "no audio channels to split".
  std::unique_ptr<std::vector<std::shared_ptr<AudioMedia>>> splitChannels() override;

  // ---- Parameters

  // Empty (holding the project's read lock like any other).
  std::unique_ptr<ParameterVector> parameterVector() const override;

  // ---- XML

  // "AudioTransition".
  void xmlName(XMLOptions& options) const override;
  // start="0" duration="100": the track range only.
  void xmlAttributes(XMLOptions& options) const override;

 protected:
  friend class TransitionKind<AudioTransition>;

  AudioTransition(OrvTime duration, std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The audio media copy with editors of its own.
  AudioTransition(AudioTransition const& other);
};

}  // namespace Orvanta
