#include "orvanta/media/components/VisualMediaUnionizer.h"

#include <array>
#include <limits>

#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaKindOf.h"

namespace Orvanta {
namespace {

// The running extremes of the corners merged so far.
class Extent {
 public:
  // Extends the extremes by (x, y); a coordinate that is not a number changes nothing.
  void include(double x, double y) {
    if (x > maxX_) {
      maxX_ = x;
    }
    if (minX_ > x) {
      minX_ = x;
    }
    if (y > maxY_) {
      maxY_ = y;
    }
    if (minY_ > y) {
      minY_ = y;
    }
    found_ = true;
  }

  Rect<double> box() const {
    if (!found_) {
      return Rect<double>(0, 0, 0, 0);
    }
    return Rect<double>(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
  }

 private:
  double maxX_ = std::numeric_limits<double>::lowest();
  double minX_ = std::numeric_limits<double>::max();
  double maxY_ = std::numeric_limits<double>::lowest();
  double minY_ = std::numeric_limits<double>::max();
  bool found_ = false;
};

// Adds the corners of `media` at the global time `time`, when it is active then.
void addVisualMedia(VisualMedia const& media, TransformMatrix const& transform, SafeRational time,
                    Extent& extent) {
  OrvTime const tp = RationalUtil::toOrvTime(media.fromGlobalToParametricTime(time));
  if (tp < 0 || tp >= media.duration()) {
    return;
  }
  SafeRational const at(tp);
  Rect<double> const r = media.geometryCropRectAtTime(at, transform);
  std::array<Point, 4> const corners{Point(r.x(), r.y(), 0), Point(r.x(), r.y() + r.height(), 0),
                                     Point(r.x() + r.width(), r.y() + r.height(), 0),
                                     Point(r.x() + r.width(), r.y(), 0)};
  TransformMatrix placed = TransformMatrix::quad(corners);
  placed.prepend(media.transformAtTime(at));
  placed.prepend(transform);
  for (unsigned i = 0; i < 4; ++i) {
    extent.include(placed(0, i), placed(1, i));
  }
}

}  // namespace

Rect<double> VisualMediaUnionizer::unionize(
    TransformMatrix const& transform, SafeRational time,
    std::vector<std::shared_ptr<Media const>> const& medias) {
  Extent extent;
  for (std::shared_ptr<Media const> const& media : medias) {
    if (media == nullptr) {
      continue;
    }
    // A kind counts with its picture as a whole.
    detail::MediaKindRow const* const row = detail::mediaKindRowOf(*media);
    if (row == nullptr || !row->boundingBox) {
      continue;
    }
    if (auto const visual = std::dynamic_pointer_cast<VisualMedia const>(media)) {
      addVisualMedia(*visual, transform, time, extent);
    }
  }
  return extent.box();
}

}  // namespace Orvanta
