#include "orvanta/timeline/TrackSubSection.h"

#include "orvanta/media/AudioMedia.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/VisualMedia.h"

namespace Orvanta {

template class TrackSubSection<AudioMedia>;
template class TrackSubSection<Media>;
template class TrackSubSection<VisualMedia>;

}  // namespace Orvanta
