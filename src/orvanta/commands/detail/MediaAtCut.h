#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/timeline/Pair.h"

namespace Orvanta {

class Media;
class Track;

namespace detail {

// The media a cut or an insertion at `t` meets on `track`: `Track::mediaAtTime(t)`, except
// that a media of duration 0 starting at `t` inside a longer media gives way to that media,
// answered as (longer, longer). So the cut or insertion treats the longer media as it would
// without the one of duration 0 (a piece that would then start where the media of duration 0
// starts is refused by the track, as every placement at a taken start is). Read-locked.
Pair<std::shared_ptr<Media const>> mediaAtCut(Track const& track, OrvTime t);

}  // namespace detail

}  // namespace Orvanta
