#pragma once

#include <string>

#include "orvanta/foundation/KeystrokeData.h"

// The value types for which the parameter class templates are instantiated. Each class
// template's .cpp instantiates it for every type of its list, and its header declares those
// instances `extern`, so giving the library a new value type is one line in the lists below
// (plus what only that type can say: its value text and its dispatcher slot). Each list is
// applied to a macro X taking one type; the lists are expanded inside namespace Orvanta.

// Types that keyframed parameters hold: `KeyFrame`, `KeyFrameMapUtil`, `Parameter`,
// `ParameterImpl`, `ParameterIterator` and `Interpolater`.
#define ORVANTA_PARAMETER_VALUE_TYPES(X) \
  X(int)                                 \
  X(double)                              \
  X(std::string)                         \
  X(KeystrokeData)

// Types with a step parameter: `LeftParameter` and `LeftInterpolater`.
#define ORVANTA_STEP_VALUE_TYPES(X) \
  X(int)                            \
  X(double)                         \
  X(std::string)                    \
  X(KeystrokeData)

// Types blended along a straight line: `LinearInterpolater`.
#define ORVANTA_LINEAR_VALUE_TYPES(X) \
  X(int)                              \
  X(double)
