/*
 * Implements a parameter whose value holds until the next keyframe, on top of ParameterImpl, which
 * does the storing. This class keeps keyframes with their own interpolater out, answers
 * interpolater queries with the shared step instance, and makes copies under the project's read
 * lock.
 */
#include "orvanta/parameters/LeftParameter.h"

#include <ostream>
#include <typeinfo>
#include <utility>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/ParameterDispatcher.h"

namespace Orvanta {

template <typename T>
LeftParameter<T>::LeftParameter(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::string const& name, Scalable const* scalable)
    : ParameterImpl<T>(std::move(projectMutex), name, scalable) {}

template <typename T>
LeftParameter<T>::LeftParameter(LeftParameter const& other) : ParameterImpl<T>(other) {}

// make_shared cannot reach the protected copy constructor, so sharedCopy goes through this public
// one, which the private key type closes to others.
template <typename T>
LeftParameter<T>::LeftParameter(CopyKey, LeftParameter const& other) : LeftParameter(other) {}

template <typename T>
LeftParameter<T>::~LeftParameter() = default;

template <typename T>
std::string LeftParameter<T>::name() const {
  return this->identValue();
}

template <typename T>
void LeftParameter<T>::receiveDispatcher(ParameterDispatcher& dispatcher) {
  // The parameter must already be owned by a shared pointer here; one fresh from clone() has to be
  // given an owner first.
  dispatcher.dispatchParameter(this->shared_from_this());
}

template <typename T>
void LeftParameter<T>::receiveDispatcher(ConstParameterDispatcher& dispatcher) const {
  dispatcher.dispatchParameter(this->shared_from_this());
}

template <typename T>
void LeftParameter<T>::switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) {
  // The pointer is copied here and moved only in the next call; swapping the two would hand an
  // empty pointer to setProjectMutex.
  this->setProjectMutex(projectMutex);
  this->switchIdentThreadsafe(std::move(projectMutex));
}

template <typename T>
void LeftParameter<T>::setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) {
  // Tested before the base is called, so a refused keyframe is never stored. A null pointer passes
  // through and is left to the base.
  if (keyFrame && keyFrame->interpolater()) {
    throw KeyFrameException(keyFrame->time());
  }
  ParameterImpl<T>::setKeyFrame(std::move(keyFrame));
}

template <typename T>
std::shared_ptr<KeyFrame<T>> LeftParameter<T>::replaceKeyFrame(
    RationalTime time, std::shared_ptr<KeyFrame<T>> keyFrame) {
  // Refusing here, ahead of the base call, leaves the keyframe already stored in place.
  if (keyFrame && keyFrame->interpolater()) {
    throw KeyFrameException(keyFrame->time());
  }
  return ParameterImpl<T>::replaceKeyFrame(time, std::move(keyFrame));
}

template <typename T>
std::shared_ptr<Interpolater<T>> LeftParameter<T>::interpolaterAtTime(RationalTime) const {
  return LeftInterpolater<T>::instance();
}

template <typename T>
Interpolater<T> const& LeftParameter<T>::blendingInterpolater(
    RationalTime time, std::shared_ptr<Interpolater<T>>& keep) const {
  // Only an exact LeftParameter takes the shortcut. A derived class may override
  // interpolaterAtTime, and the shortcut would bypass its choice.
  if (typeid(*this) != typeid(LeftParameter)) {
    return ParameterImpl<T>::blendingInterpolater(time, keep);
  }
  // keep is left untouched: the instance is never destroyed, so the reference needs no owner.
  return *LeftInterpolater<T>::instance();
}

template <typename T>
std::shared_ptr<ParameterInterface> LeftParameter<T>::interpolaterParameter() const {
  return nullptr;
}

template <typename T>
LeftParameter<T>* LeftParameter<T>::clone() const {
  // Held until the copy is complete, so that a writer cannot change the keyframes while they are
  // being read.
  ProjectReadLock lock(this->projectMutex());
  return new LeftParameter(*this);
}

template <typename T>
std::shared_ptr<LeftParameter<T>> LeftParameter<T>::sharedCopy() const {
  ProjectReadLock lock(this->projectMutex());
  return std::make_shared<LeftParameter>(CopyKey(), *this);
}

template <typename T>
void LeftParameter<T>::xmlName(XMLOptions& options) const {
  options.writeName("Parameter");
}

template <typename T>
void LeftParameter<T>::xmlAttributes(XMLOptions&) const {}

template <typename T>
void LeftParameter<T>::xmlBody(XMLOptions& options, int indentation) const {
  this->keyFrameWriter().keyFramesXML(this->keyFrames(), options, indentation);
}

#define ORVANTA_INSTANTIATE_LEFT_PARAMETER(T) template class LeftParameter<T>;
// Each type listed here also needs an instantiated LeftInterpolater, because the methods above
// call its instance().
ORVANTA_STEP_VALUE_TYPES(ORVANTA_INSTANTIATE_LEFT_PARAMETER)
#undef ORVANTA_INSTANTIATE_LEFT_PARAMETER

}  // namespace Orvanta
