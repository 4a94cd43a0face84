#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

template <typename T>
class LinearInterpolater;

// How a parameter's value is blended between two neighbouring keyframes. Interpolaters are
// immutable and hold no state beyond the ident that names their kind ("left" for the step,
// "linr" for the linear one; keyframes write it as their `interpolater` text). They are
// shared freely through shared pointers and may be called from any thread.
template <typename T>
class ORVANTA_EXPORT Interpolater : public OrvObject {
 public:
  explicit Interpolater(std::string const& ident);
  ~Interpolater() override;

  Interpolater(Interpolater const&) = delete;
  Interpolater& operator=(Interpolater const&) = delete;

  // A copy of the ident.
  std::string ident() const;

  // Whether this is the process-wide linear interpolater (`LinearInterpolater<T>::instance()`),
  // whose blend a parameter computes inline (`LinearInterpolater<T>::line`): the same value
  // without a call.
  bool isSharedLinear() const { return sharedLinear_; }

  // The value at `time` between the keyframe at `fromTime` holding `fromValue` and the next
  // one, at `toTime` holding `toValue` with the lead-in `leadIn`; callers pass fromTime <
  // toTime. When the two values are equal by T's equality, `fromValue` without calling
  // `doInterpolate`; otherwise `doInterpolate` with the same arguments.
  virtual T interpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime,
                        double time, RationalTime leadIn) const;

  // The blend of two unequal values; the arguments as for `interpolate`.
  virtual T doInterpolate(T fromValue, T toValue, RationalTime fromTime, RationalTime toTime,
                          double time, RationalTime leadIn) const = 0;

 private:
  friend class LinearInterpolater<T>;

  // For the process-wide linear interpolater alone.
  Interpolater(std::string const& ident, bool sharedLinear);

  std::string const ident_;
  bool const sharedLinear_ = false;
};

#define ORVANTA_EXTERN_INTERPOLATER(T) extern template class ORVANTA_EXPORT Interpolater<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_INTERPOLATER)
#undef ORVANTA_EXTERN_INTERPOLATER

}  // namespace Orvanta
