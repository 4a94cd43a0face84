/*
 * Pairs a media's base state with its start-trim sum, for a later restore.
 */
#include "orvanta/media/StaticMediaState.h"

namespace Orvanta {

StaticMediaState::StaticMediaState(Media const* media, RationalTime const& trimStartSum)
    : MediaState(media), trimStartSum_(trimStartSum) {}

StaticMediaState::~StaticMediaState() = default;

}  // namespace Orvanta
