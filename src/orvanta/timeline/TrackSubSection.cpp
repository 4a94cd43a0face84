/*
 * Compiles the sub-section template once for audio, plain and visual media, matching the header's
 * extern declarations.
 */
#include "orvanta/timeline/TrackSubSection.h"

#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

template class TrackSubSection<AudioMedia>;
template class TrackSubSection<Media>;
template class TrackSubSection<VisualMedia>;

}  // namespace Orvanta
