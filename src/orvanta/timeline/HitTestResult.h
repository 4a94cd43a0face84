#pragma once

#include <memory>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Point.h"

namespace Orvanta {

class Group;
class VisualMedia;

// What `HitTester` found at a point of the frame: a plain value, copied member by member.
struct ORVANTA_EXPORT HitTestResult {
  // The visual media hit, as it lies on its track; empty when nothing was hit.
  std::shared_ptr<VisualMedia const> media;
  // Where the ray met the hit media, in the media's own untransformed plane (the plane of its
  // geometry crop rectangle); (0, 0, 0) when nothing was hit.
  Point locationInMedia;
  // The groups that contain the hit media, innermost first; empty when it lies in none.
  std::vector<std::shared_ptr<Group const>> groups;
};

}  // namespace Orvanta
