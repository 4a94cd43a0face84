#pragma once

#include <memory>

#include "orvanta/effects/functions/EdgeModFunc.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

template <typename T>
class Parameter;

// One double parameter together with the edge-modification function that acts on it. A
// value: every copy owns its own clone of the function and shares the parameter object.
// Takes no lock and sends no notification.
class ORVANTA_EXPORT EdgeModification {
 public:
  // No parameter; the function is a new FadeInFunc.
  EdgeModification();
  // Shares `parameter` and owns a clone of `func`.
  EdgeModification(std::shared_ptr<Parameter<double> const> parameter, EdgeModFunc const& func);
  EdgeModification(EdgeModification const& other);
  // Shares the other's parameter and owns a clone of its function; self-assignment changes
  // nothing, and a failed clone leaves this modification as it was.
  EdgeModification& operator=(EdgeModification const& other);
  // Take the other's parameter and function without copying, so they never fail (a list of
  // modifications shifts its entries so); the moved-from modification is fit only to be
  // assigned to or destroyed.
  EdgeModification(EdgeModification&& other) noexcept;
  EdgeModification& operator=(EdgeModification&& other) noexcept;
  ~EdgeModification();

  EdgeModFunc const& func() const { return *func_; }
  std::shared_ptr<Parameter<double> const> parameter() const { return parameter_; }

  // The function applied at `progress` (0 at the start of the edge, 1 at its end) to the
  // parameter's own value at `time`, a time of the parameter's own time line. Passes on what
  // the parameter's valueAtTime throws (KeyFrameException when it has no keyframe); throws
  // OrvantaException "trying to execute an edge mod with a null parameter" without one.
  double execute(SafeRational progress, RationalTime time) const;

 private:
  std::shared_ptr<Parameter<double> const> parameter_;
  std::unique_ptr<EdgeModFunc> func_;  // never null, but when moved from
};

}  // namespace Orvanta
