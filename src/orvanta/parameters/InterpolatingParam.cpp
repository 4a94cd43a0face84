/*
 * Blends a keyframed value through interpolaters that are themselves keyframed in a second, lazily
 * made step parameter. A value query takes the read lock and notes whether that second parameter
 * exists; if not, the blend is linear straight away, otherwise `blendingInterpolater` picks the
 * interpolater in place. Copying, rebinding and the simple XML form work from the same pointer and
 * leave an absent parameter absent, while the parameter list, `interpolaterParameter` and the long
 * XML form make it. `madeInterpolaterParameter` and `isSimple` take no lock, so their callers must
 * hold the read lock first.
 */
#include "orvanta/parameters/InterpolatingParam.h"

#include <locale>
#include <ostream>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XMLable.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "orvanta/parameters/ParameterDispatcher.h"
#include "orvanta/parameters/detail/DefaultParameterXml.h"

namespace Orvanta {

template <typename T>
InterpolatingParam<T>::InterpolatingParam(std::weak_ptr<ThreadSafe const> projectMutex,
                                          std::string const& name, Scalable const* scalable)
    : ParameterImpl<T>(std::move(projectMutex), name, scalable) {}

template <typename T>
InterpolatingParam<T>::InterpolatingParam(std::weak_ptr<ThreadSafe const> projectMutex,
                                          std::string const& name, Scalable const* scalable,
                                          T const& value)
    : ParameterImpl<T>(std::move(projectMutex), name, scalable) {
  // The constructor's argument was moved into the base by now, so the keyframe takes the mutex
  // from the base's accessor. Placing it straight into the map bypasses the edit methods.
  this->keyFrames_.emplace(RationalTime(0), value, RationalTime(0), this->projectMutex());
}

template <typename T>
InterpolatingParam<T>::InterpolatingParam(InterpolatingParam const& other)
    : ParameterImpl<T>(other), ProjectParametric<InterpolatingParam<T>>(other) {
  // An implicit interpolater parameter stays implicit in the copy, which makes its own default
  // when asked. One that exists is copied as an object of its own, so later edits of the copy's
  // interpolater keyframes don't reach the original.
  if (InterpolaterParameter const* const interpolaters = other.interpolaterParameter_.get()) {
    interpolaterParameter_.set(interpolaters->sharedCopy());
  }
}

template <typename T>
InterpolatingParam<T>::InterpolatingParam(CopyKey, InterpolatingParam const& other)
    : InterpolatingParam(other) {}

template <typename T>
InterpolatingParam<T>::~InterpolatingParam() = default;

template <typename T>
std::string InterpolatingParam<T>::name() const {
  return this->identValue();
}

template <typename T>
std::string InterpolatingParam<T>::description() const {
  ProjectReadLock lock(this->projectMutex());
  std::ostringstream text;
  // The classic locale keeps digit grouping and other habits of the global locale out of the text.
  text.imbue(std::locale::classic());
  this->keyFrames().describe(text);
  return std::move(text).str();
}

template <typename T>
void InterpolatingParam<T>::receiveDispatcher(ParameterDispatcher& dispatcher) {
  dispatcher.dispatchParameter(this->shared_from_this());
}

template <typename T>
void InterpolatingParam<T>::receiveDispatcher(ConstParameterDispatcher& dispatcher) const {
  dispatcher.dispatchParameter(this->shared_from_this());
}

template <typename T>
void InterpolatingParam<T>::switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) {
  // The pointer is copied for the first two calls and moved in the last, so any new step that
  // needs it belongs before that move.
  this->setProjectMutex(projectMutex);
  this->switchIdentThreadsafe(projectMutex);
  // An implicit interpolater parameter needs no rebinding: it takes the project mutex current at
  // the time it is made.
  if (InterpolaterParameter* const interpolaters = interpolaterParameter_.get()) {
    interpolaters->switchThreadsafe(std::move(projectMutex));
  }
}

template <typename T>
bool InterpolatingParam<T>::readsItsInterpolaterParameter() const {
  // `typeid` on the object gives its dynamic type, so any derived class answers false here, even
  // one that leaves `interpolaterAtTime` as it is.
  return typeid(*this) == typeid(InterpolatingParam);
}

template <typename T>
T InterpolatingParam<T>::valueAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  // Decided under the read lock and without making the interpolater parameter, so plain value
  // queries don't allocate one. A derived class gets false even while the pointer is null, because
  // its own `interpolaterAtTime` may choose something other than linear.
  bool const linearByDefault =
      interpolaterParameter_.get() == nullptr && readsItsInterpolaterParameter();
  return this->valueUnderLock(time, lock, linearByDefault);
}

template <typename T>
std::shared_ptr<Interpolater<T>> InterpolatingParam<T>::interpolaterAtTime(
    RationalTime time) const {
  // The explicit parameter is asked before any lock is taken here, since its `valueAtTime` takes
  // the read lock itself.
  if (InterpolaterParameter const* const interpolaters = interpolaterParameter_.get()) {
    return interpolaters->valueAtTime(time);
  }
  // The implicit default: one keyframe at 0 holding the linear interpolater. Read under the
  // lock the explicit parameter's value would take.
  ProjectReadLock lock(this->projectMutex());
  return LinearInterpolater<T>::instance();
}

template <typename T>
Interpolater<T> const& InterpolatingParam<T>::blendingInterpolater(
    RationalTime time, std::shared_ptr<Interpolater<T>>& keep) const {
  if (!readsItsInterpolaterParameter()) {
    return ParameterImpl<T>::blendingInterpolater(time, keep);
  }
  InterpolaterParameter const* const interpolaters = interpolaterParameter_.get();
  // The step parameter's value at `time`: the value that holds there or, between two
  // keyframes, the earlier one's, as its step interpolater gives it. A later keyframe given
  // an interpolater of its own is asked as the parameter asks it.
  using Map = KeyFrameMap<std::shared_ptr<Interpolater<T>>>;
  // With interpolater keyframes A at 0 and B at 10, time 4 lies between them and gives A from
  // `previous`, while time 10 gives B from `keyFrame`. Both are returned by reference into the
  // stored keyframes, without touching a reference count, so the result is good only while the
  // caller's read lock keeps those keyframes in place.
  auto const source = interpolaters->valueSource(time);
  if (!source.blends) {
    return *Map::value(*source.keyFrame);
  }
  if (typename Map::Stored(*source.keyFrame).ownInterpolater() == nullptr) {
    return *Map::value(*source.previous);
  }
  // This answer comes back as a shared pointer by value, so `keep` must own it for the returned
  // reference to outlive the call.
  keep = interpolaters->valueAtTime(time);
  return *keep;
}

template <typename T>
std::shared_ptr<ParameterInterface> InterpolatingParam<T>::interpolaterParameter() const {
  ProjectReadLock lock(this->projectMutex());
  return madeInterpolaterParameter();
}

template <typename T>
std::shared_ptr<typename InterpolatingParam<T>::InterpolaterParameter> const&
InterpolatingParam<T>::madeInterpolaterParameter() const {
  // The object gets its default keyframe before the lambda returns it, so whoever receives it
  // finds a keyframe at 0 and `valueAtTime` on it has a value to give.
  return interpolaterParameter_.made([this] {
    auto interpolaters =
        std::make_shared<InterpolaterParameter>(this->projectMutex(), "interpolater", nullptr);
    interpolaters->keyFrames_.emplace(RationalTime(0), LinearInterpolater<T>::instance(),
                                      RationalTime(0), this->projectMutex());
    return interpolaters;
  });
}

template <typename T>
void InterpolatingParam<T>::setKeyFrameInterpolater(RationalTime time,
                                                    std::shared_ptr<Interpolater<T>> interpolater) {
  // The keyframe is changed in place instead of being replaced, so its time, value and lead-in
  // stay as they were.
  this->keyFrameAtTime(time)->setInterpolater(std::move(interpolater));
}

template <typename T>
InterpolatingParam<T>* InterpolatingParam<T>::clone() const {
  ProjectReadLock lock(this->projectMutex());
  return new InterpolatingParam(*this);
}

template <typename T>
std::shared_ptr<InterpolatingParam<T>> InterpolatingParam<T>::sharedCopy() const {
  ProjectReadLock lock(this->projectMutex());
  return std::make_shared<InterpolatingParam>(CopyKey(), *this);
}

// XML ----------------------------------------------------------------------------------------

template <typename T>
bool InterpolatingParam<T>::isSimple() const {
  // The simple form has no place for a time, so a single keyframe at 5 fails this test and is
  // written in the long form, as is an empty parameter.
  auto const onlyAtZero = [](auto const& keyFrames) {
    return keyFrames.size() == 1 && keyFrames.begin()->first == RationalTime(0);
  };
  InterpolaterParameter const* const interpolaters = interpolaterParameter_.get();
  // A null pointer counts as simple, because the implicit default is itself one keyframe at 0.
  return onlyAtZero(this->keyFrames()) &&
         (interpolaters == nullptr || onlyAtZero(interpolaters->keyFrames()));
}

template <typename T>
void InterpolatingParam<T>::xmlName(XMLOptions& options) const {
  options.writeName("InterpolatingParam");
}

template <typename T>
void InterpolatingParam<T>::xmlAttributes(XMLOptions& options) const {
  ProjectReadLock lock(this->projectMutex());
  // `xmlBody` makes the opposite test, so a parameter is written either as attributes or as a
  // body; both must keep using `isSimple`.
  if (!isSimple()) {
    return;
  }
  // Each parameter holds its one keyframe, at 0: its value is the value everywhere.
  InterpolaterParameter const* const interpolaters = interpolaterParameter_.get();
  // `isSimple` has established that each map holds a keyframe, so both `begin()` calls can be
  // read. An implicit interpolater parameter is written as the linear interpolater without being
  // made.
  detail::DefaultParameterXml::writeSimpleAttributes(
      options,
      interpolaters != nullptr
          ? KeyFrameMap<std::shared_ptr<Interpolater<T>>>::value(interpolaters->keyFrames().begin())
          : LinearInterpolater<T>::instance(),
      KeyFrameMap<T>::value(this->keyFrames().begin()));
}

template <typename T>
void InterpolatingParam<T>::xmlBody(XMLOptions& options, int indentation) const {
  ProjectReadLock lock(this->projectMutex());
  if (isSimple()) {
    return;
  }
  {
    // The inner scope ends this element before the parameter's own keyframes are written after it.
    XmlElement parameters(options, indentation, "Parameters");
    // The long form spells out the default interpolater keyframe too, so an implicit parameter is
    // made here.
    madeInterpolaterParameter()->toXML(options, parameters.body(), "name=\"interpolater\"");
  }
  this->keyFrameWriter().keyFramesXML(this->keyFrames(), options, indentation);
}

// Parametric ---------------------------------------------------------------------------------

template <typename T>
int InterpolatingParam<T>::numParameters() const {
  return 1;
}

template <typename T>
std::unique_ptr<Parametric::ParameterVector> InterpolatingParam<T>::parameterVector() const {
  // The list must exist before `madeInterpolaterParameter` is called, as that call relies on the
  // lock the list holds.
  auto parameters = std::make_unique<ParameterVector>(this->projectMutex());
  // The list holds the read lock.
  parameters->push_back(madeInterpolaterParameter());
  return parameters;
}

template <typename T>
RationalTime InterpolatingParam<T>::toParameterTime(ParameterPointer const&,
                                                    SafeRational time) const {
  ProjectReadLock lock(this->projectMutex());
  return RationalTime(time);
}

template <typename T>
SafeRational InterpolatingParam<T>::fromParameterTime(ParameterPointer const&,
                                                      RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return time.asRational();
}

template <typename T>
SafeRational InterpolatingParam<T>::fromGlobalToParametricTime(SafeRational time) const {
  ProjectReadLock lock(this->projectMutex());
  return time;
}

template <typename T>
SafeRational InterpolatingParam<T>::clippingFromGlobalToParametricTime(SafeRational time) const {
  // There is no range to clip to: -3 stays -3.
  return fromGlobalToParametricTime(time);
}

template <typename T>
SafeRational InterpolatingParam<T>::rationalScalar() const {
  return SafeRational(1);
}

// The header declares these instantiations `extern` and the member bodies stand here, so a value
// type outside the list would fail to link.
#define ORVANTA_INSTANTIATE_INTERPOLATING_PARAM(T) template class InterpolatingParam<T>;
ORVANTA_INTERPOLATING_VALUE_TYPES(ORVANTA_INSTANTIATE_INTERPOLATING_PARAM)
#undef ORVANTA_INSTANTIATE_INTERPOLATING_PARAM

}  // namespace Orvanta
