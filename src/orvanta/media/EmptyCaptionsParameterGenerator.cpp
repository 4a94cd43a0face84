/*
 * Supplies captions for a media that has none: a parameter named "captions", handed over without a
 * keyframe being set, bound to the given project lock.
 */
#include "orvanta/media/EmptyCaptionsParameterGenerator.h"

#include <utility>

#include "orvanta/media/Media.h"
#include "orvanta/parameters/LeftParameter.h"

namespace Orvanta {

EmptyCaptionsParameterGenerator::~EmptyCaptionsParameterGenerator() = default;

EmptyCaptionsParameterGenerator* EmptyCaptionsParameterGenerator::clone() const {
  return new EmptyCaptionsParameterGenerator(*this);
}

std::shared_ptr<LeftParameter<CaptionData>> EmptyCaptionsParameterGenerator::generate(
    Media const* media, std::weak_ptr<ThreadSafe const> projectMutex) const {
  // Converted to the base pointer first, because make_shared forwards the argument's exact type; a
  // null media gives a null scalable.
  Scalable const* const scalable = media;
  return std::make_shared<LeftParameter<CaptionData>>(std::move(projectMutex), "captions",
                                                      scalable);
}

}  // namespace Orvanta
