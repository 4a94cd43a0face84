#pragma once

namespace Orvanta::detail {

// What a keyframed double parameter holds until somebody edits it: one keyframe at time 0
// without lead-in holding `value`, blended by the default linear interpolater. For a vector of
// such parameters, each of its `numDimensions` dimensions holds it. Owners keep these as
// constants and make the parameter itself only when it is asked for (`LazyParameter`).
struct ParameterDefault {
  // The parameter's name, or the vector's (its dimensions append their index).
  char const* name;
  // 0 for a single parameter; the number of dimensions of a vector.
  int numDimensions;
  double value;
};

}  // namespace Orvanta::detail
