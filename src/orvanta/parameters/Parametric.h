#pragma once

#include <memory>
#include <string>
#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/model/XMLIdentified.h"
#include "orvanta/parameters/ParametricHolder.h"

namespace Orvanta {

class ParameterInterface;
class ThreadSafe;
class VectorParam;
template <typename T>
class Parameter;

// The base of every model object that owns keyframed parameters. It finds the object's
// parameters by name and converts between three time axes:
//   - global time: the time of the whole timeline, in integer time units or as a rational;
//   - parametric time: the object's own time axis, a `SafeRational`;
//   - parameter time: the keyframe time of one of its parameters, a `RationalTime`.
// Each derived class gives its parameter list and the conversions between the axes; the
// operations here (integer forms, ranges, lengths, values at a parametric time) are built on
// them.
//
// An empty parameter pointer given to a conversion asks for the object's default parameter
// time axis. The parameter list is handed out only as an `MTVector`, which keeps the project
// read-locked while it lives; every operation here that walks it releases it before
// returning. The conversions themselves take no lock here (derived classes may). The values at
// a parametric time hold the read lock of the object's project (`parametricProjectMutex`) for
// their whole answer, so that a command of another thread never lands between the reads that
// make one value.
class ORVANTA_EXPORT Parametric : public virtual XMLIdentified, public virtual Scalable {
 public:
  using ParameterPointer = std::shared_ptr<ParameterInterface const>;
  using ParameterVector = MTVector<ParameterPointer>;

  ~Parametric() override;

  // ---- Operations a derived class may replace

  // The value that the object shows for `value`, read from `parameter` at the parametric time
  // `time` (edge modifications apply here); by default `value` unchanged.
  virtual double doubleParametricTransform(ParameterPointer const& parameter, double value,
                                           SafeRational time) const;

  // The inverse of a conversion that is a pure shift: `time` minus
  // `fromGlobalToParametricTime(0)`.
  virtual SafeRational fromParametricToGlobalTime(SafeRational time) const;

  // Whether `parameter` is, by identity, one of the listed parameters; a different parameter
  // object of the same name is not.
  virtual bool hasParameter(ParameterPointer const& parameter) const;

  // The first listed parameter whose name equals `name` byte for byte (letter case counts);
  // empty when none does.
  virtual std::shared_ptr<ParameterInterface> paramWithName(std::string const& name);
  virtual std::shared_ptr<ParameterInterface const> paramWithName(std::string const& name) const;

  // For `parameter` of this object, the parameter of the same name of the object that `clone`
  // holds, with a copy of `clone`: (clone, clone's parameter), the parameter empty when the
  // clone has none of that name. An empty `clone` gives (a copy of it, empty).
  virtual std::pair<ParametricHolder, ParameterPointer> findCloneEquivalentParameter(
      ParametricHolder const& clone, ParameterPointer const& parameter) const;

  virtual int numParameters() const = 0;

  // The project whose read lock the values at a parametric time hold. By default none (an empty
  // pointer): an object that never had a project reads them under no lock of its own, each
  // parameter taking its own as it is read. The library's objects answer their own project
  // (`ProjectParametric`), and an object whose project is gone is refused its values as
  // `ProjectReadLock` refuses. No lock.
  virtual std::weak_ptr<ThreadSafe const> const& parametricProjectMutex() const;

  // The object's parameters in its fixed order, holding the project's read lock while the
  // vector (or a copy of it) lives.
  virtual std::unique_ptr<ParameterVector> parameterVector() const = 0;

  // The parametric time `time` on the keyframe axis of `parameter` (the default axis for an
  // empty pointer); the one-argument form passes an empty pointer.
  virtual RationalTime toParameterTime(SafeRational time) const;
  virtual RationalTime toParameterTime(ParameterPointer const& parameter,
                                       SafeRational time) const = 0;
  // The keyframe time `time` of `parameter` on the parametric axis; the one-argument form
  // passes an empty pointer.
  virtual SafeRational fromParameterTime(RationalTime time) const;
  virtual SafeRational fromParameterTime(ParameterPointer const& parameter,
                                         RationalTime time) const = 0;

  virtual SafeRational fromGlobalToParametricTime(SafeRational time) const = 0;
  // As `fromGlobalToParametricTime`, held to the object's extent where the object has one.
  virtual SafeRational clippingFromGlobalToParametricTime(SafeRational time) const = 0;

  // ---- Integer forms: the conversions of time/1, truncated toward zero

  OrvTime fromGlobalToParametricOrvTime(OrvTime time) const;
  OrvTime fromParametricToGlobalOrvTime(OrvTime time) const;
  OrvTime clippingFromGlobalToParametricOrvTime(OrvTime time) const;

  // ---- Ranges. Each converts the start and the end and takes the end minus the start as the
  // duration, so a conversion that is not a pure shift scales the duration too.

  Range<RationalTime> toParameterTimeRange(ParameterPointer const& parameter,
                                           Range<SafeRational> const& range) const;
  Range<RationalTime> toParameterTimeRange(Range<SafeRational> const& range) const;
  Range<SafeRational> fromParameterTimeRange(ParameterPointer const& parameter,
                                             Range<RationalTime> const& range) const;
  Range<SafeRational> fromParameterTimeRange(Range<RationalTime> const& range) const;
  // The end is start + duration in 64-bit integers, as `Range<OrvTime>::end`.
  Range<SafeRational> fromGlobalToParametricTimeRange(Range<OrvTime> const& range) const;
  Range<SafeRational> clippingFromGlobalToParametricTimeRange(Range<OrvTime> const& range) const;
  Range<SafeRational> fromParametricToGlobalTimeRange(Range<SafeRational> const& range) const;
  // The rational ranges above with start and duration truncated separately.
  Range<OrvTime> fromGlobalToParametricOrvTimeRange(Range<OrvTime> const& range) const;
  Range<OrvTime> fromParametricToGlobalOrvTimeRange(Range<OrvTime> const& range) const;

  // ---- Lengths

  // The length `length` of parametric time from 0 on the keyframe axis of `parameter`:
  // toParameterTime(parameter, length) - toParameterTime(parameter, 0).
  RationalTime convertLengthToParameterTime(ParameterPointer const& parameter,
                                            SafeRational length) const;
  // fromParameterTime(parameter, length) - fromParameterTime(parameter, 0).
  SafeRational convertLengthFromParameterTime(ParameterPointer const& parameter,
                                              RationalTime length) const;

  // ---- Values at a parametric time

  // The value of `parameter` at the parametric time `time`: its value at
  // `toParameterTime(parameter, time)`, without `doubleParametricTransform`. Instances exist
  // for int, double, float and text; a parameter of a derived class is passed with the value
  // type named, as in `parameterValueAtTime<double>(dimension, time)`. Read-locked (see
  // `parametricProjectMutex`).
  template <typename T>
  T parameterValueAtTime(std::shared_ptr<Parameter<T> const> const& parameter,
                         SafeRational time) const;

  // `parameterValueAtTime` passed through `doubleParametricTransform`, both under one read
  // lock: what a renderer draws of a faded opacity or volume.
  double transformedDoubleParameterValueAtTime(
      std::shared_ptr<Parameter<double> const> const& parameter, SafeRational time) const;

  // ---- Listing vector parameters

  // Appends the dimensions of `vector`, in order, to `parameters`: how a derived class lists
  // the dimensions of its vector parameters among its parameters.
  static void addVectorParamToParameters(std::shared_ptr<VectorParam const> const& vector,
                                         ParameterVector* parameters);
};

extern template ORVANTA_EXPORT int Parametric::parameterValueAtTime<int>(
    std::shared_ptr<Parameter<int> const> const&, SafeRational) const;
extern template ORVANTA_EXPORT double Parametric::parameterValueAtTime<double>(
    std::shared_ptr<Parameter<double> const> const&, SafeRational) const;
extern template ORVANTA_EXPORT float Parametric::parameterValueAtTime<float>(
    std::shared_ptr<Parameter<float> const> const&, SafeRational) const;
extern template ORVANTA_EXPORT std::string Parametric::parameterValueAtTime<std::string>(
    std::shared_ptr<Parameter<std::string> const> const&, SafeRational) const;

}  // namespace Orvanta
