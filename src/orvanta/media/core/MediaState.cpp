/*
 * Fills a timing snapshot either with zeros or from a live media's own getters, whose exact
 * rational values avoid rounding when the timing is restored.
 */
#include "orvanta/media/core/MediaState.h"

#include "orvanta/media/core/Media.h"

namespace Orvanta {

MediaState::MediaState() : scalar_(0), minMediaStart_(0), maxMediaEnd_(0) {}

MediaState::MediaState(Media const* media)
    : trackRange_(media->trackRange()),
      mediaRange_(media->rationalMediaRange()),
      scalar_(media->rationalScalar()),
      minMediaStart_(media->minRationalMediaStart()),
      maxMediaEnd_(media->maxRationalMediaEnd()) {}

MediaState::~MediaState() = default;

}  // namespace Orvanta
