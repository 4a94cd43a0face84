/*
 * Takes a media's range and scalar into its own members at construction; the media pointer is
 * dereferenced, so it must not be null.
 */
#include "orvanta/media/GroupMediaState.h"

#include "orvanta/media/Media.h"

namespace Orvanta {

GroupMediaState::GroupMediaState(Media const* media, RationalTime trimStartAmount)
    : MediaState(media),
      trimStartAmount_(trimStartAmount),
      doubleMediaRange_(media->mediaRange()),
      doubleScalar_(media->scalar()) {}

GroupMediaState::~GroupMediaState() = default;

}  // namespace Orvanta
