#pragma once

#include <list>
#include <memory>
#include <string>

#include "orvanta/foundation/AudioPosition.h"
#include "orvanta/foundation/CaptionData.h"
#include "orvanta/foundation/Color.h"
#include "orvanta/foundation/KeystrokeData.h"
#include "orvanta/foundation/Point.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/model/XmlForm.h"

namespace Orvanta {
// The still image media; image parameters hold shared pointers to it, and nothing of the
// parameter templates needs more than its declaration.
class IMFile;
template <typename T>
class Interpolater;

// The XML forms of the value types of this layer (see XmlForm). An interpolater is written as
// its ident, escaped, since a host may name interpolaters of its own; no interpolater as an
// empty text.
template <typename T>
struct ORVANTA_EXPORT XmlForm<std::shared_ptr<Interpolater<T>>> {
  static void append(std::string& text, std::shared_ptr<Interpolater<T>> const& value) {
    if (value) {
      XmlForm<std::string_view>::append(text, value->ident());
    }
  }
};

// An image as its address (XmlForm<void const*>).
template <>
struct ORVANTA_EXPORT XmlForm<std::shared_ptr<IMFile>> {
  static void append(std::string& text, std::shared_ptr<IMFile> const& value) {
    XmlForm<void const*>::append(text, value.get());
  }
};
}  // namespace Orvanta

// The value types for which the parameter class templates are instantiated. Each class
// template's .cpp instantiates it for every type of its list, and its header declares those
// instances `extern`, so giving the library a new value type is one line in the lists below
// (plus what only that type can say: its value text and its dispatcher slot). Each list is
// applied to a macro X taking one type; the lists are expanded inside namespace Orvanta.

// The interpolaters parameters hold as their values: one for each type an interpolating
// parameter blends (`ORVANTA_INTERPOLATING_VALUE_TYPES`), each held by a step parameter.
#define ORVANTA_INTERPOLATER_VALUE_TYPES(X)       \
  X(std::shared_ptr<Interpolater<int>>)           \
  X(std::shared_ptr<Interpolater<double>>)        \
  X(std::shared_ptr<Interpolater<float>>)         \
  X(std::shared_ptr<Interpolater<Rect<float>>>)   \
  X(std::shared_ptr<Interpolater<Point>>)         \
  X(std::shared_ptr<Interpolater<AudioPosition>>) \
  X(std::shared_ptr<Interpolater<TransformMatrix>>)

// Types with a step parameter: `LeftParameter`.
#define ORVANTA_STEP_VALUE_TYPES(X) \
  X(int)                            \
  X(double)                         \
  X(std::string)                    \
  X(KeystrokeData)                  \
  X(CaptionData)                    \
  X(Color)                          \
  X(Rect<float>)                    \
  X(Point)                          \
  X(std::list<Rect<float>>)         \
  X(std::shared_ptr<IMFile>)        \
  ORVANTA_INTERPOLATER_VALUE_TYPES(X)

// Types that keyframed parameters hold: `KeyFrame`, `KeyFrameMap`, `KeyFrameMapUtil`, `Parameter`,
// `ParameterImpl`, `ParameterIterator` and `Interpolater`. Those with a step parameter, and the
// three that only interpolating parameters hold.
#define ORVANTA_PARAMETER_VALUE_TYPES(X) \
  ORVANTA_STEP_VALUE_TYPES(X)            \
  X(float)                               \
  X(AudioPosition)                       \
  X(TransformMatrix)

// Types with a step interpolater: `LeftInterpolater`. Those with a step parameter, and float,
// whose interpolating parameters may step too.
#define ORVANTA_STEP_INTERPOLATER_VALUE_TYPES(X) \
  ORVANTA_STEP_VALUE_TYPES(X)                    \
  X(float)

// Types blended along a straight line: `LinearInterpolater`.
#define ORVANTA_LINEAR_VALUE_TYPES(X) \
  X(int)                              \
  X(double)                           \
  X(float)                            \
  X(Rect<float>)                      \
  X(Point)                            \
  X(TransformMatrix)                  \
  X(AudioPosition)

// Types of interpolating parameters: `InterpolatingParam`, whose interpolater parameter is a
// step parameter of `std::shared_ptr<Interpolater<T>>`. Exactly the types blended along a line.
#define ORVANTA_INTERPOLATING_VALUE_TYPES(X) ORVANTA_LINEAR_VALUE_TYPES(X)

// Types of difference parameters: `DiffParameter`, the value types of the recorded streams of a
// screen recording.
#define ORVANTA_DIFF_VALUE_TYPES(X) \
  X(int)                            \
  X(double)                         \
  X(std::string)                    \
  X(KeystrokeData)                  \
  X(Rect<float>)                    \
  X(Point)                          \
  X(std::list<Rect<float>>)

// Declares a class template's instances for each type of a list, as each header does after its
// template: `ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_KEYFRAME)`.
// The check that every source compiles on its own (the `alone` build) leaves them out
// (ORVANTA_ALONE_HIDES_INSTANCES) in every source but this layer's own
// (ORVANTA_ALONE_KEEPS_INSTANCES): a declared instance only stops a source from instantiating
// the template's members itself, which never decides whether the source compiles, and
// instantiating each class for some twenty types was about a tenth of that check's time. The
// sources that define the instances, each of which includes its template's header first, still
// check the declarations as any source sees them.
#if defined(ORVANTA_ALONE_HIDES_INSTANCES) && !defined(ORVANTA_ALONE_KEEPS_INSTANCES)
#define ORVANTA_EXTERN_INSTANCES(LIST, X)
#else
#define ORVANTA_EXTERN_INSTANCES(LIST, X) LIST(X)
#endif
