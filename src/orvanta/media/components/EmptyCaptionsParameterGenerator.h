#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/CaptionsParameterGenerator.h"

namespace Orvanta {

// The generator every media that carries sound starts with: it makes an empty captions
// parameter, a step parameter of `CaptionData` named "captions" without keyframes, timed by
// the media's own time scalar. It holds no state.
class ORVANTA_EXPORT EmptyCaptionsParameterGenerator : public CaptionsParameterGenerator {
 public:
  EmptyCaptionsParameterGenerator() = default;
  ~EmptyCaptionsParameterGenerator() override;

  [[nodiscard]] EmptyCaptionsParameterGenerator* clone() const override;

  // A "captions" parameter without keyframes whose scalable owner is `media` (none for a null
  // media). Takes no lock and notifies nobody.
  std::shared_ptr<LeftParameter<CaptionData>> generate(
      Media const* media, std::weak_ptr<ThreadSafe const> projectMutex) const override;
};

}  // namespace Orvanta
