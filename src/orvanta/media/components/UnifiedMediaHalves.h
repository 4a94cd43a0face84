#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class AudioMedia;
class VisualMedia;

// The two halves of a media made of an audio half and a visual half (a unified media), as the
// pieces that answer from both halves ask for them (`TimingAcrossHalves`,
// `ParametersAcrossHalves`, `EffectsAcrossHalves`). It is a virtual base of each piece, so the
// holder names its halves once.
class ORVANTA_EXPORT UnifiedMediaHalves {
 public:
  virtual ~UnifiedMediaHalves();

 protected:
  UnifiedMediaHalves();
  UnifiedMediaHalves(UnifiedMediaHalves const&);
  UnifiedMediaHalves& operator=(UnifiedMediaHalves const&) = delete;

  // The halves, alive as long as the holder.
  virtual AudioMedia& forwardedAudioMedia() const = 0;
  virtual VisualMedia& forwardedVisualMedia() const = 0;
};

}  // namespace Orvanta
