#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class AuxEdgeModInfo;
class CompositionFrame;
class FramedMedia;

namespace detail {

// What a mixer slide reads while it runs: the media it moves and the frame it moves it
// across, both held alive for the slide's computation.
struct MixerSlideContext {
  std::shared_ptr<FramedMedia const> media;
  std::shared_ptr<CompositionFrame const> frame;
};

// The media and the frame `info` names, alive. Throws `OrvantaException` when there is no
// record ("attempting to execute a mixer slide without its auxiliary info"), when its media is
// empty or gone ("attempting to execute a mixer slide without its visual media") and when its
// frame is empty or gone ("attempting to execute a mixer slide without its timeline").
MixerSlideContext mixerSlideContext(AuxEdgeModInfo const* info);

// The width, along x, of the media's picture after its transform at `time`: the corners
// (0, 0), (0, H), (W − C, H) and (W − C, 0), with W and H the picture's size at time 0 and
// C the high-x crop (geometry crop dimension 2) at `time`, transformed by
// `transformAtTime(time)`; the largest x minus the smallest.
double horizontalExtentAtTime(FramedMedia const& media, OrvTime time);
// The height, along y, likewise: the corners (0, 0), (0, H − C), (W, H − C) and (W, 0) with C
// the low-y crop (geometry crop dimension 3); the largest y minus the smallest.
double verticalExtentAtTime(FramedMedia const& media, OrvTime time);

}  // namespace detail
}  // namespace Orvanta
