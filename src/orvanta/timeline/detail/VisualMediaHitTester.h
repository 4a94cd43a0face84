#pragma once

#include <memory>

#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/TransformMatrix.h"

namespace Orvanta {

class Group;
class ImageTransition;
class UnifiedMedia;
class VisualMedia;

}  // namespace Orvanta

namespace Orvanta::detail {

// The test of one visual media against a ray, by the media's kind, for the hit test of the
// composition: made for one media, handed it once with `test`, read back and dropped.
//
// What a kind does, as its row of the kinds table says (`MediaKindRow::hitTest`):
//   - text boxes, video files, stills and callouts are tested for geometry (below);
//   - an image transition is remembered (`transition`), not hit: the hit test looks through it
//     to the clips on either side;
//   - a group is remembered (`group`), not hit: the hit test looks at the media inside it;
//   - a unified media is remembered (`unifiedMedia`), and its visual half is tested in its
//     place, as the half's kind says: the unified media is hit where its visual half is;
//   - a caption throws `TypeException` "Caption media can't be tested for geometry", an audio
//     media "Audio media can't be tested for geometry";
//   - a media of no kind is not hit.
//
// The geometry test: with local = the media's `parentTimeToThisTime(time)`, the geometry crop
// rectangle R at local is placed in space by F = transform · (the media's transform at local);
// the ray meets the plane of the placed rectangle at X (in front of the origin or behind it),
// and X is carried back into the media's own plane by the inverse of F. The media is hit when
// that point lies within 0.0001 of R in x and y (its z is not looked at); it is then the hit
// point. A ray parallel to the plane or an F with no inverse gives coordinates that are not
// numbers, and no hit.
class VisualMediaHitTester {
 public:
  // A ray from `origin` along `direction`, a `transform` placing the media's track (and any
  // enclosing groups) in space, and `time`, a time on the media's track. Refers to the three
  // for its lifetime.
  VisualMediaHitTester(Point const& origin, Point const& direction,
                       TransformMatrix const& transform, OrvTime time);
  VisualMediaHitTester(VisualMediaHitTester const&) = delete;
  VisualMediaHitTester& operator=(VisualMediaHitTester const&) = delete;

  // Tests `media` by its kind (see above). Exceptions of the media's accessors pass through.
  void test(std::shared_ptr<VisualMedia const> const& media);

  // Whether the media was hit; false before `test`.
  bool hit() const { return hit_; }
  // Where the ray met the hit media, in its own plane; (0, 0, 0) unless it was hit.
  Point const& hitPoint() const { return hitPoint_; }
  // The image transition tested, or empty.
  std::shared_ptr<ImageTransition const> const& transition() const { return transition_; }
  // The group tested, or empty.
  std::shared_ptr<Group const> const& group() const { return group_; }
  // The unified media whose visual half was tested, or empty.
  std::shared_ptr<UnifiedMedia const> const& unifiedMedia() const { return unifiedMedia_; }

 private:
  // Remembers `media`, a unified media, and tests its visual half (a media that only names
  // the kind is not hit).
  void testVisualHalf(std::shared_ptr<VisualMedia const> const& media);
  // Whether the ray meets `media`'s crop rectangle, recording the hit point when it does.
  bool testGeometry(VisualMedia const& media);

  Point const& origin_;
  Point const& direction_;
  TransformMatrix const& transform_;
  OrvTime time_;
  bool hit_ = false;
  Point hitPoint_;
  std::shared_ptr<ImageTransition const> transition_;
  std::shared_ptr<Group const> group_;
  std::shared_ptr<UnifiedMedia const> unifiedMedia_;
};

}  // namespace Orvanta::detail
