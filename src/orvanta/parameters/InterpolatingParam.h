#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/LeftParameter.h"
#include "orvanta/parameters/ParameterImpl.h"
#include "orvanta/parameters/ProjectParametric.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// The keyframed parameter whose value between two keyframes is blended by an interpolater,
// and whose choice of interpolater is itself keyframed: it owns a step parameter named
// "interpolater" whose values are interpolaters. A new parameter has no keyframe of its own,
// and its interpolater parameter one keyframe at time 0 holding the process-wide
// `LinearInterpolater<T>`, so it blends linearly everywhere until told otherwise. That default
// interpolater parameter is implicit: it is made when somebody first asks for it (the
// interpolater parameter, the parameter list, or the long form of the XML), once, also when
// readers on several threads ask at once, and the same object is returned every time after.
//
// Between two keyframes, at a time t where the scalable owner's rule does not already give
// the later keyframe's value, the interpolater is the later keyframe's own one when it has
// one, else the interpolater parameter's value at t itself (not at the start of the span): an
// interpolater keyframe inside a span changes the blend from its time on.
//
// The parameter is also a `Parametric` whose only parameter is its interpolater parameter,
// and whose time axes all coincide: every conversion returns its argument, and its time
// scalar is 1 (its value at a time consults the owner given to the constructor, not itself).
//
// Written as an "InterpolatingParam" element. In the simple form (exactly one keyframe, at 0,
// and exactly one interpolater keyframe, at 0) it has only the attributes interp (the
// interpolater's ident) and value (the value's text):
//   <InterpolatingParam id="1" interp="linr" value="0.5"  />
// Otherwise it has no attributes, and its body holds a "<Parameters>" block with the
// interpolater parameter (extra text name="interpolater") followed by its "<Keyframes>".
//
// Queries take the project's read lock; edits take none. Edits of the interpolater
// parameter notify that parameter's observers only, and `setKeyFrameInterpolater` notifies
// nobody.
template <typename T>
class ORVANTA_EXPORT InterpolatingParam : public ParameterImpl<T>,
                                          public ProjectParametric<InterpolatingParam<T>> {
 public:
  using InterpolaterParameter = LeftParameter<std::shared_ptr<Interpolater<T>>>;

  // A parameter without keyframes named `name`, bound to `projectMutex`, whose value near a
  // keyframe consults `scalable` (null for none); its interpolater parameter is bound to the
  // same project and consults no owner.
  InterpolatingParam(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& name,
                     Scalable const* scalable);
  // The same parameter holding one keyframe at time 0 without lead-in whose value is `value`,
  // as `setKeyFrame(0, value, 0)` would leave it, but made without reporting a change: for an
  // owner that makes its parameters with their first keyframe, possibly while it is being read.
  InterpolatingParam(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& name,
                     Scalable const* scalable, T const& value);
  ~InterpolatingParam() override;

  // The ident attribute's value.
  std::string name() const override;

  // One line per keyframe in time order: its time, ", ", the keyframe's address (of its
  // storage while it is kept as plain data), "\n".
  std::string description() const override;

  // Calls the dispatcher's operation for T with this parameter, which must be owned by a
  // shared pointer (`std::bad_weak_ptr` otherwise).
  void receiveDispatcher(ParameterDispatcher& dispatcher) override;
  void receiveDispatcher(ConstParameterDispatcher& dispatcher) const override;

  // Rebinds the parameter, its ident attribute, its metadata and the keyframes it stores, and its
  // interpolater parameter with the same.
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) override;

  // As `Parameter<T>` says. While the interpolater parameter is implicit (its one keyframe
  // holds the linear interpolater), values blend by the linear interpolater without asking for
  // it, unless a derived class chooses its interpolaters.
  T valueAtTime(RationalTime time) const override;
  // The interpolater parameter's value at `time`; `KeyFrameException` at time 0 when that
  // parameter has no keyframe.
  std::shared_ptr<Interpolater<T>> interpolaterAtTime(RationalTime time) const override;
  // The interpolater parameter itself, for the caller to edit (made on first use).
  std::shared_ptr<ParameterInterface> interpolaterParameter() const override;

  // Gives the keyframe at `time` `interpolater` as its own (an empty pointer clears it), which
  // then wins over the interpolater parameter for the span ending there. `KeyFrameException`
  // at `time` when no keyframe stands there. Notifies nobody.
  virtual void setKeyFrameInterpolater(RationalTime time,
                                       std::shared_ptr<Interpolater<T>> interpolater);

  // A copy made under the project's read lock: copies of the keyframes (their own
  // interpolaters shared), and a clone of the interpolater parameter, whose keyframes hold the
  // same interpolater objects. No observers.
  InterpolatingParam* clone() const override;
  // The same copy, owned by a shared pointer made with it in one allocation.
  std::shared_ptr<InterpolatingParam> sharedCopy() const;

 private:
  struct CopyKey {
    explicit CopyKey() = default;
  };

 public:
  // The copy constructor, for `sharedCopy` alone (its key is private).
  InterpolatingParam(CopyKey key, InterpolatingParam const& other);

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

  // Parametric: the interpolater parameter is the only parameter; every time stays as it is.
  // Its values are read under its own project's lock (`projectMutex()`).
  using ParameterPointer = Parametric::ParameterPointer;
  using ParameterVector = Parametric::ParameterVector;
  int numParameters() const override;
  std::unique_ptr<ParameterVector> parameterVector() const override;
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;
  SafeRational fromGlobalToParametricTime(SafeRational time) const override;
  SafeRational clippingFromGlobalToParametricTime(SafeRational time) const override;

  // Always 1.
  SafeRational rationalScalar() const override;

 protected:
  // Takes no lock: `clone` holds the read lock around it.
  InterpolatingParam(InterpolatingParam const& other);

  // The interpolater the interpolater parameter keeps for `time`, read in place, unless a
  // derived class chooses its interpolaters (then as `ParameterImpl<T>` does). Asked only once
  // that parameter is made: while it is implicit, `valueAtTime` blends linearly without asking.
  Interpolater<T> const& blendingInterpolater(
      RationalTime time, std::shared_ptr<Interpolater<T>>& keep) const override;

 private:
  // Whether the parameter is written in the simple form; the caller holds the read lock.
  bool isSimple() const;
  // The interpolater parameter, made with its default keyframe when there is none yet; the
  // caller holds the read lock.
  std::shared_ptr<InterpolaterParameter> const& madeInterpolaterParameter() const;
  // Whether the object is an `InterpolatingParam` itself, not a derived class, which may choose
  // its interpolaters (`interpolaterAtTime`) instead of the interpolater parameter.
  bool readsItsInterpolaterParameter() const;

  detail::MadeOnce<InterpolaterParameter> interpolaterParameter_;
};

#define ORVANTA_EXTERN_INTERPOLATING_PARAM(T) \
  extern template class ORVANTA_EXPORT InterpolatingParam<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_INTERPOLATING_VALUE_TYPES, ORVANTA_EXTERN_INTERPOLATING_PARAM)
#undef ORVANTA_EXTERN_INTERPOLATING_PARAM

}  // namespace Orvanta
