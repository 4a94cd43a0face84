/*
 * Builds a still's snapshot: `MediaState` takes the media, this class keeps the trim sum.
 */
#include "orvanta/media/core/StaticMediaState.h"

namespace Orvanta {

StaticMediaState::StaticMediaState(Media const* media, RationalTime trimStartSum)
    : MediaState(media), trimStartSum_(trimStartSum) {}

StaticMediaState::~StaticMediaState() = default;

}  // namespace Orvanta
