/*
 * Tests one visual media against a ray, choosing the treatment from the media's row in the kinds
 * table. Geometry sets `hit_` and perhaps `hitPoint_`; transitions and groups are only stored for
 * the caller to follow. A unified media is stored and its visual half sent through `test` again,
 * so one call can fill both `unifiedMedia_` and another result.
 */
#include "orvanta/timeline/detail/VisualMediaHitTester.h"

#include "orvanta/foundation/Quad.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/VectorUtil.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/UnifiedMedia.h"

namespace Orvanta::detail {
namespace {

// How far outside its crop rectangle a point still hits a media, in the media's own units.
constexpr double kTolerance = 0.0001;

}  // namespace

VisualMediaHitTester::VisualMediaHitTester(Point const& origin, Point const& direction,
                                           TransformMatrix const& transform, OrvTime time)
    : origin_(origin), direction_(direction), transform_(transform), time_(time) {}

void VisualMediaHitTester::test(std::shared_ptr<VisualMedia const> const& media) {
  MediaKindRow const* const row = mediaKindRowOf(*media);
  if (row == nullptr) {
    return;
  }
  switch (row->hitTest.treatment()) {
    case HitTest::Treatment::Geometry:
      hit_ = testGeometry(*media);
      break;
    case HitTest::Treatment::Transition:
      // The row decides the treatment and the cast decides the pointer: a media that has the kind
      // but not the class leaves `transition_` empty.
      transition_ = std::dynamic_pointer_cast<ImageTransition const>(media);
      break;
    case HitTest::Treatment::Group:
      group_ = std::dynamic_pointer_cast<Group const>(media);
      break;
    case HitTest::Treatment::VisualHalf:
      testVisualHalf(media);
      break;
    case HitTest::Treatment::Refused:
      throw TypeException(row->hitTest.refusal());
  }
}

void VisualMediaHitTester::testVisualHalf(std::shared_ptr<VisualMedia const> const& media) {
  unifiedMedia_ = std::dynamic_pointer_cast<UnifiedMedia const>(media);
  if (unifiedMedia_ == nullptr) {
    return;
  }
  unifiedMedia_->accessInternals(
      [this](std::shared_ptr<AudioMedia const> const& /*audio*/,
             std::shared_ptr<VisualMedia const> const& visual) { test(visual); });
}

bool VisualMediaHitTester::testGeometry(VisualMedia const& media) {
  SafeRational const local = media.parentTimeToThisTime(SafeRational(time_));
  Rect<double> const r = media.geometryCropRectAtTime(local);
  TransformMatrix placement = media.transformAtTime(local);
  // Prepending makes the media's own transform act first and the enclosing one after it.
  placement.prepend(transform_);
  Point const x = VectorUtil::intersectionOfRayWithPlane(origin_, direction_, placement * Quad(r));
  Point const q = placement.inverse() * x;
  // Compared in the media's own plane, where the rectangle is upright whatever the placement. With
  // x 0 and width 10, a point at 10.00005 hits and one at 10.0002 misses. Coordinates that are not
  // numbers fail these comparisons; a negated "outside" test would let them through as hits.
  bool const inside = r.x() - kTolerance <= q.x() && q.x() <= r.x() + r.width() + kTolerance &&
                      r.y() - kTolerance <= q.y() && q.y() <= r.y() + r.height() + kTolerance;
  if (inside) {
    hitPoint_ = q;
  }
  return inside;
}

}  // namespace Orvanta::detail
