#pragma once

#include <memory>
#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/parameters/LeftInterpolater.h"
#include "orvanta/parameters/ParameterImpl.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// The step parameter: its value holds from one keyframe to the next. Between two keyframes it
// is the earlier keyframe's value; a keyframe's value takes over at its time (or, with a
// scalable owner, less than one scaled unit before it). It never stores a keyframe with an
// interpolater of its own.
//
// Written as a "Parameter" element without attributes of its own whose body is the
// "Keyframes" block; the writer of the element passes the name as extra text.
template <typename T>
class ORVANTA_EXPORT LeftParameter : public ParameterImpl<T> {
 public:
  // A step parameter without keyframes named `name`, bound to `projectMutex`, consulting
  // `scalable` (null for none).
  LeftParameter(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& name,
                Scalable const* scalable);
  ~LeftParameter() override;

  // The ident attribute's value, read under the project's read lock.
  std::string name() const override;

  void receiveDispatcher(ParameterDispatcher& dispatcher) override;
  void receiveDispatcher(ConstParameterDispatcher& dispatcher) const override;

  // Rebinds the parameter, its ident attribute, its metadata and the keyframes it stores.
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) override;

  using ParameterImpl<T>::setKeyFrame;
  // Refuses, at the keyframe's time, a keyframe that has its own interpolater.
  void setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) override;
  // Refuses, at the keyframe's own time (not `time`), a keyframe that has its own
  // interpolater.
  std::shared_ptr<KeyFrame<T>> replaceKeyFrame(RationalTime time,
                                               std::shared_ptr<KeyFrame<T>> keyFrame) override;

  // The process-wide step interpolater of T, whatever the time.
  std::shared_ptr<Interpolater<T>> interpolaterAtTime(RationalTime time) const override;
  // Empty: a step parameter has no interpolater parameter.
  std::shared_ptr<ParameterInterface> interpolaterParameter() const override;

  // A copy made under the project's read lock: the same name, keyframe times, values and
  // lead-ins in keyframes of its own, the same scalable owner, no observers.
  LeftParameter* clone() const override;
  // The same copy, owned by a shared pointer made with it in one allocation.
  std::shared_ptr<LeftParameter> sharedCopy() const;

 private:
  struct CopyKey {
    explicit CopyKey() = default;
  };

 public:
  // The copy constructor, for `sharedCopy` alone (its key is private).
  LeftParameter(CopyKey key, LeftParameter const& other);

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  LeftParameter(LeftParameter const& other);

  // The process-wide step interpolater itself, unless a derived class chooses its
  // interpolaters (then as `ParameterImpl<T>` does).
  Interpolater<T> const& blendingInterpolater(
      RationalTime time, std::shared_ptr<Interpolater<T>>& keep) const override;
};

#define ORVANTA_EXTERN_LEFT_PARAMETER(T) extern template class ORVANTA_EXPORT LeftParameter<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_STEP_VALUE_TYPES, ORVANTA_EXTERN_LEFT_PARAMETER)
#undef ORVANTA_EXTERN_LEFT_PARAMETER

}  // namespace Orvanta
