#include "orvanta/effects/functions/detail/MixerSlide.h"

#include <algorithm>
#include <array>

#include "orvanta/effects/functions/AuxEdgeModInfo.h"
#include "orvanta/effects/functions/CompositionFrame.h"
#include "orvanta/effects/functions/FramedMedia.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta::detail {

namespace {

// The geometry crop dimension `dimension` at `time`, without the edge-modification transform.
double cropAtTime(FramedMedia const& media, int dimension, SafeRational time) {
  return media.parametric().parameterValueAtTime<double>(media.geometryCropParam()->at(dimension),
                                                         time);
}

// The span along one axis (`coordinate` picks it) of `corners` after the media's transform at
// `time`.
template <typename Coordinate>
double transformedSpan(FramedMedia const& media, SafeRational time,
                       std::array<Point, 4> const& corners, Coordinate coordinate) {
  TransformMatrix const transform = media.transformAtTime(time);
  double low = coordinate(transform * corners[0]);
  double high = low;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    double const value = coordinate(transform * corners[i]);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  return high - low;
}

enum class Axis { kX, kY };

// The extent along `A` of the media's rectangle at `time` after its transform, the rectangle's
// high side on that axis (right for x, top for y) moved in by its geometry crop there
// (dimension 2 for x, 3 for y); the size is read at time 0.
template <Axis A>
double croppedExtentAtTime(FramedMedia const& media, OrvTime time) {
  SafeRational const t(time);
  double width = media.width(SafeRational(0));
  double height = media.height(SafeRational(0));
  if constexpr (A == Axis::kX) {
    width -= cropAtTime(media, 2, t);
  } else {
    height -= cropAtTime(media, 3, t);
  }
  return transformedSpan(
      media, t, {Point(0, 0, 0), Point(0, height, 0), Point(width, height, 0), Point(width, 0, 0)},
      [](Point const& p) { return A == Axis::kX ? p.x() : p.y(); });
}

}  // namespace

MixerSlideContext mixerSlideContext(AuxEdgeModInfo const* info) {
  if (info == nullptr) {
    throw OrvantaException("attempting to execute a mixer slide without its auxiliary info");
  }
  MixerSlideContext context{info->visualMedia().lock(), info->timeline().lock()};
  if (context.media == nullptr) {
    throw OrvantaException("attempting to execute a mixer slide without its visual media");
  }
  if (context.frame == nullptr) {
    throw OrvantaException("attempting to execute a mixer slide without its timeline");
  }
  return context;
}

double horizontalExtentAtTime(FramedMedia const& media, OrvTime time) {
  return croppedExtentAtTime<Axis::kX>(media, time);
}

double verticalExtentAtTime(FramedMedia const& media, OrvTime time) {
  return croppedExtentAtTime<Axis::kY>(media, time);
}

}  // namespace Orvanta::detail
