/*
 * Captures a group's timing at construction, reading range and scalar from the media, which
 * therefore must not be null.
 */
#include "orvanta/media/components/GroupMediaState.h"

#include "orvanta/media/core/Media.h"

namespace Orvanta {

GroupMediaState::GroupMediaState(Media const* media, RationalTime trimStartAmount)
    : MediaState(media),
      trimStartAmount_(trimStartAmount),
      doubleMediaRange_(media->mediaRange()),
      doubleScalar_(media->scalar()) {}

GroupMediaState::~GroupMediaState() = default;

}  // namespace Orvanta
