/*
 * Merges the keyframe ranges of a parametric object's parameters into one span that covers them.
 */
#include "orvanta/parameters/KeyframeUtil.h"

#include <memory>

#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"

namespace Orvanta {

Range<RationalTime> KeyframeUtil::keyframeRange(Parametric const* parametric) {
  std::unique_ptr<Parametric::ParameterVector> const parameters = parametric->parameterVector();
  if (parameters->empty()) {
    return Range<RationalTime>(RationalTime(0), RationalTime(0));
  }
  // The first parameter's range is the seed, taken whatever its keyframe count.
  Range<RationalTime> result = parameters->front()->keyFrameRange();
  for (auto parameter = parameters->begin() + 1; parameter != parameters->end(); ++parameter) {
    if ((*parameter)->numKeyFrames() <= 1) {
      continue;
    }
    Range<RationalTime> const range = (*parameter)->keyFrameRange();
    RationalTime const start = range.start < result.start ? range.start : result.start;
    RationalTime const end = result.end() < range.end() ? range.end() : result.end();
    // A Range is built from start and length: start 2, length 3 widened by start 1, length 2 gives
    // start 1, end 5, length 4.
    result = Range<RationalTime>(start, end - start);
  }
  return result;
}

}  // namespace Orvanta
