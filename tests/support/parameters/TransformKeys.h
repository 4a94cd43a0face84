#pragma once

#include <memory>

#include "orvanta/foundation/RationalTime.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta::testing {

// Sets dimension `i` of a keyframed group (a transform group, a crop) to `value` at time 0,
// where every group starts with its one keyframe.
inline void setAtZero(std::shared_ptr<VectorParam> const& group, int i, double value) {
  group->at(i)->setKeyFrameValue(RationalTime(0), value);
}

// Adds a keyframe of `value` at `time` (no lead-in) to dimension `i` of a group.
inline void setAt(std::shared_ptr<VectorParam> const& group, int i, OrvTime time, double value) {
  group->at(i)->setKeyFrame(RationalTime(time), value, RationalTime(0));
}

}  // namespace Orvanta::testing
