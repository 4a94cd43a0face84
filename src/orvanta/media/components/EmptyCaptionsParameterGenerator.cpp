/*
 * Supplies the captions parameter that a sound-carrying media begins with. Each `generate` call
 * builds a new parameter, while `emptyCaptionsGenerator` hands out a generator by reference, typed
 * as its base, so that callers need not make one of their own.
 */
#include "orvanta/media/components/EmptyCaptionsParameterGenerator.h"

#include <memory>
#include <utility>

#include "orvanta/foundation/detail/Immortal.h"
#include "orvanta/media/components/detail/LazyCaptions.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

EmptyCaptionsParameterGenerator::~EmptyCaptionsParameterGenerator() = default;

EmptyCaptionsParameterGenerator* EmptyCaptionsParameterGenerator::clone() const {
  return new EmptyCaptionsParameterGenerator(*this);
}

std::shared_ptr<LeftParameter<CaptionData>> EmptyCaptionsParameterGenerator::generate(
    Media const* media, std::weak_ptr<ThreadSafe const> projectMutex) const {
  // A null `media` converts to a null `Scalable` pointer, so the parameter is still made, only
  // without an owner to time it.
  Scalable const* const scalable = media;
  return std::make_shared<LeftParameter<CaptionData>>(std::move(projectMutex), "captions",
                                                      scalable);
}

}  // namespace Orvanta

namespace Orvanta::detail {

std::shared_ptr<CaptionsParameterGenerator> const& emptyCaptionsGenerator() {
  return immortal<CaptionsParameterGenerator, EmptyCaptionsParameterGenerator>();
}

}  // namespace Orvanta::detail
