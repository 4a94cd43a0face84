/*
 * Builds the shared time conversions, parameter lookups and value reads of `Parametric` on the few
 * virtual conversions and the parameter list that a derived class supplies. Integer and range
 * forms lift their input to rationals, call the virtual conversion and truncate last. A value read
 * first maps the parametric time to the parameter's keyframe axis, then evaluates the parameter
 * there, with both steps inside one read lock when the object names a project.
 */
#include "orvanta/parameters/Parametric.h"

#include <type_traits>

#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/model/detail/ReadUnderLock.h"
#include "orvanta/model/detail/SameOwner.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/VectorParam.h"

namespace Orvanta {

namespace {

// The range from the mapped start to the mapped end.
template <typename To, typename From, typename Map>
Range<To> mapBounds(Range<From> const& range, Map const& map) {
  To const start = map(range.start);
  To const end = map(range.end());
  // The duration comes from the mapped bounds, so a constant offset cancels and a scale remains.
  // With a map of 2t + 3, start 5 and duration 10 give bounds 13 and 33, hence duration 20.
  return Range<To>(start, end - start);
}

// `read()`'s answer, read under the read lock of the project `object` names for its values at a
// parametric time; under none of its own for an object that never had one (an empty pointer,
// unlike that of a project which has gone).
template <typename Read>
std::invoke_result_t<Read const&> readValue(Parametric const& object, Read const& read) {
  std::weak_ptr<ThreadSafe const> const& project = object.parametricProjectMutex();
  // Testing for expiry could not tell an empty pointer from one whose project has gone. Comparing
  // owners does, so the second case still goes on to `readUnderLock`.
  if (detail::sameOwner(project, std::weak_ptr<ThreadSafe const>())) {
    return read();
  }
  return detail::readUnderLock(project, read);
}

// The value of `parameter` at the parametric time `time` of `object`, read under the caller's
// lock.
template <typename T>
T valueAt(Parametric const& object, std::shared_ptr<Parameter<T> const> const& parameter,
          SafeRational time) {
  // `time` is on the object's axis and must be converted before the parameter sees it; the
  // parameter is passed along because each one may have its own axis. It must not be empty, as it
  // is dereferenced.
  return parameter->valueAtTime(object.toParameterTime(parameter, time));
}

}  // namespace

Parametric::~Parametric() = default;

std::weak_ptr<ThreadSafe const> const& Parametric::parametricProjectMutex() const {
  // Static because the function returns a reference, which must outlive the call.
  static std::weak_ptr<ThreadSafe const> const kNone;
  return kNone;
}

double Parametric::doubleParametricTransform(ParameterPointer const&, double value,
                                             SafeRational) const {
  return value;
}

SafeRational Parametric::fromParametricToGlobalTime(SafeRational time) const {
  // If parametric time is global time minus 10, global 0 maps to -10, and parametric 5 gives 5 -
  // (-10) = 15. A class whose conversion also scales must override this: for 2g - 20 the same
  // input would give 25, while the true inverse is 12.5.
  return time - fromGlobalToParametricTime(SafeRational(0));
}

bool Parametric::hasParameter(ParameterPointer const& parameter) const {
  std::unique_ptr<ParameterVector> const parameters = parameterVector();
  for (ParameterPointer const& listed : *parameters) {
    if (listed == parameter) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<ParameterInterface> Parametric::paramWithName(std::string const& name) {
  // `std::as_const` selects the const overload; without it this function would call itself
  // forever. The call is virtual, so an override of the const form also decides what this one
  // finds.
  return std::const_pointer_cast<ParameterInterface>(std::as_const(*this).paramWithName(name));
}

std::shared_ptr<ParameterInterface const> Parametric::paramWithName(std::string const& name) const {
  std::unique_ptr<ParameterVector> const parameters = parameterVector();
  for (ParameterPointer const& parameter : *parameters) {
    if (parameter->name() == name) {
      // The returned pointer shares ownership, so the parameter stays alive after the list and its
      // read lock are released.
      return parameter;
    }
  }
  return nullptr;
}

std::pair<ParametricHolder, Parametric::ParameterPointer> Parametric::findCloneEquivalentParameter(
    ParametricHolder const& clone, ParameterPointer const& parameter) const {
  // Answered before `parameter` is touched; past this point `parameter` must not be empty, since
  // its name is read.
  if (!clone) {
    return {clone, nullptr};
  }
  return {clone, clone->paramWithName(parameter->name())};
}

RationalTime Parametric::toParameterTime(SafeRational time) const {
  return toParameterTime(nullptr, time);
}

SafeRational Parametric::fromParameterTime(RationalTime time) const {
  return fromParameterTime(nullptr, time);
}

// Integer forms ------------------------------------------------------------------------------

OrvTime Parametric::fromGlobalToParametricOrvTime(OrvTime time) const {
  // Rounding happens once, after the exact rational conversion. At half speed, 5 becomes 5/2 and
  // then 2, and -5 becomes -5/2 and then -2.
  return RationalUtil::toOrvTime(fromGlobalToParametricTime(SafeRational(time)));
}

OrvTime Parametric::fromParametricToGlobalOrvTime(OrvTime time) const {
  return RationalUtil::toOrvTime(fromParametricToGlobalTime(SafeRational(time)));
}

OrvTime Parametric::clippingFromGlobalToParametricOrvTime(OrvTime time) const {
  return RationalUtil::toOrvTime(clippingFromGlobalToParametricTime(SafeRational(time)));
}

// Ranges -------------------------------------------------------------------------------------

Range<RationalTime> Parametric::toParameterTimeRange(ParameterPointer const& parameter,
                                                     Range<SafeRational> const& range) const {
  return mapBounds<RationalTime>(
      range, [&](SafeRational time) { return toParameterTime(parameter, time); });
}

Range<RationalTime> Parametric::toParameterTimeRange(Range<SafeRational> const& range) const {
  return toParameterTimeRange(nullptr, range);
}

Range<SafeRational> Parametric::fromParameterTimeRange(ParameterPointer const& parameter,
                                                       Range<RationalTime> const& range) const {
  return mapBounds<SafeRational>(
      range, [&](RationalTime time) { return fromParameterTime(parameter, time); });
}

Range<SafeRational> Parametric::fromParameterTimeRange(Range<RationalTime> const& range) const {
  return fromParameterTimeRange(nullptr, range);
}

Range<SafeRational> Parametric::fromGlobalToParametricTimeRange(Range<OrvTime> const& range) const {
  return mapBounds<SafeRational>(
      range, [&](OrvTime time) { return fromGlobalToParametricTime(SafeRational(time)); });
}

Range<SafeRational> Parametric::clippingFromGlobalToParametricTimeRange(
    Range<OrvTime> const& range) const {
  // Each bound is clipped by itself, so a range reaching past the object's extent shrinks. If the
  // converted bounds -5 and 5 are held to an extent from 0 to 10, the result starts at 0 with
  // duration 5.
  return mapBounds<SafeRational>(
      range, [&](OrvTime time) { return clippingFromGlobalToParametricTime(SafeRational(time)); });
}

Range<SafeRational> Parametric::fromParametricToGlobalTimeRange(
    Range<SafeRational> const& range) const {
  return mapBounds<SafeRational>(
      range, [&](SafeRational time) { return fromParametricToGlobalTime(time); });
}

Range<OrvTime> Parametric::fromGlobalToParametricOrvTimeRange(Range<OrvTime> const& range) const {
  // Because start and duration are truncated separately, the integer end can fall short of the
  // truncated rational end. Start 1/2 with duration 3/2 ends at 2, but becomes start 0 with
  // duration 1, ending at 1.
  return RationalUtil::toOrvTimeRange(fromGlobalToParametricTimeRange(range));
}

Range<OrvTime> Parametric::fromParametricToGlobalOrvTimeRange(Range<OrvTime> const& range) const {
  return RationalUtil::toOrvTimeRange(fromParametricToGlobalTimeRange(range.asRationalRange()));
}

// Lengths ------------------------------------------------------------------------------------

RationalTime Parametric::convertLengthToParameterTime(ParameterPointer const& parameter,
                                                      SafeRational length) const {
  // Measuring a range from 0 removes the axis offset, which converting `length` alone would leave
  // in. With 2t + 3, length 10 gives 23 - 3 = 20. Where the conversion is not linear, the answer
  // holds only for a length starting at 0.
  return toParameterTimeRange(parameter, Range<SafeRational>(SafeRational(0), length)).duration;
}

SafeRational Parametric::convertLengthFromParameterTime(ParameterPointer const& parameter,
                                                        RationalTime length) const {
  return fromParameterTimeRange(parameter, Range<RationalTime>(RationalTime(0), length)).duration;
}

// Values -------------------------------------------------------------------------------------

template <typename T>
T Parametric::parameterValueAtTime(std::shared_ptr<Parameter<T> const> const& parameter,
                                   SafeRational time) const {
  // The axis conversion runs inside the lambda too, so whatever it reads from the object belongs
  // to the same state as the value.
  return readValue(*this, [&] { return valueAt(*this, parameter, time); });
}

double Parametric::transformedDoubleParameterValueAtTime(
    std::shared_ptr<Parameter<double> const> const& parameter, SafeRational time) const {
  return readValue(*this, [&] {
    // The transform receives the parametric `time`, not the converted keyframe time, and runs
    // before the lock is released.
    return doubleParametricTransform(parameter, valueAt(*this, parameter, time), time);
  });
}

// The template's body is visible only in this source file, so a further value type needs an
// instantiation here and its extern declaration in the header; otherwise its callers fail to link.
template int Parametric::parameterValueAtTime<int>(std::shared_ptr<Parameter<int> const> const&,
                                                   SafeRational) const;
template double Parametric::parameterValueAtTime<double>(
    std::shared_ptr<Parameter<double> const> const&, SafeRational) const;
template float Parametric::parameterValueAtTime<float>(
    std::shared_ptr<Parameter<float> const> const&, SafeRational) const;
template std::string Parametric::parameterValueAtTime<std::string>(
    std::shared_ptr<Parameter<std::string> const> const&, SafeRational) const;

// Vector parameters ---------------------------------------------------------------------------

void Parametric::addVectorParamToParameters(std::shared_ptr<VectorParam const> const& vector,
                                            ParameterVector* parameters) {
  for (int i = 0; i < vector->numDimensions(); ++i) {
    // Appending keeps what is already listed. The order matters to `paramWithName`, which returns
    // the first match.
    parameters->push_back(vector->at(i));
  }
}

}  // namespace Orvanta
