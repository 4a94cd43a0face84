#include "orvanta/parameters/ParameterImpl.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/parameters/detail/InterpolaterValue.h"

namespace Orvanta {

namespace {

RationalTime beforeEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::min(), 1);
}

RationalTime afterEveryKeyFrame() {
  return RationalTime(std::numeric_limits<std::int64_t>::max(), 1);
}

// The entry of `keyFrames` at `time`; refused at `time` when there is none.
template <typename Map>
auto entryAt(Map& keyFrames, RationalTime time) {
  auto const found = keyFrames.find(time);
  if (found == keyFrames.end()) {
    throw KeyFrameException(time);
  }
  return found;
}

}  // namespace

template <typename T>
ParameterImpl<T>::ParameterImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::string const& name, Scalable const* scalable)
    : keyFrames_(typename KeyFrameMap<T>::allocator_type(&keyFrameNodes_)),
      identAttribute_(std::make_shared<Attribute<std::string>>(std::string(), projectMutex)),
      projectMutex_(std::move(projectMutex)),
      scalable_(scalable) {
  identAttribute_->setValue(name);
}

template <typename T>
ParameterImpl<T>::ParameterImpl(ParameterImpl const& other)
    : Parameter<T>(other),
      keyFrames_(typename KeyFrameMap<T>::allocator_type(&keyFrameNodes_)),
      identAttribute_(other.identAttribute_->clone()),
      projectMutex_(other.projectMutex_),
      metaData_(SubProject::cloneMetaData(other.currentMetaData())),
      scalable_(other.scalable_) {
  for (auto const& [time, keyFrame] : other.keyFrames_) {
    keyFrames_.emplace_hint(keyFrames_.end(), time,
                            std::shared_ptr<KeyFrame<T>>(keyFrame->clone()));
  }
}

template <typename T>
ParameterImpl<T>::~ParameterImpl() = default;

// Queries ------------------------------------------------------------------------------------

template <typename T>
std::int32_t ParameterImpl<T>::numKeyFrames() const {
  ProjectReadLock lock(projectMutex_);
  return static_cast<std::int32_t>(keyFrames_.size());
}

template <typename T>
std::shared_ptr<std::vector<RationalTime>> ParameterImpl<T>::keyFrameTimes() const {
  ProjectReadLock lock(projectMutex_);
  auto times = std::make_shared<std::vector<RationalTime>>();
  times->reserve(keyFrames_.size());
  for (auto const& entry : keyFrames_) {
    times->push_back(entry.first);
  }
  return times;
}

template <typename T>
RationalTime ParameterImpl<T>::firstKeyFrameTime() const {
  ProjectReadLock lock(projectMutex_);
  return keyFrames_.empty() ? afterEveryKeyFrame() : keyFrames_.begin()->first;
}

template <typename T>
RationalTime ParameterImpl<T>::previousKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  auto const after = keyFrames_.lower_bound(time);
  return after == keyFrames_.begin() ? beforeEveryKeyFrame() : std::prev(after)->first;
}

template <typename T>
RationalTime ParameterImpl<T>::nextKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  auto const next = keyFrames_.upper_bound(time);
  return next == keyFrames_.end() ? afterEveryKeyFrame() : next->first;
}

template <typename T>
bool ParameterImpl<T>::hasKeyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  return keyFrames_.contains(time);
}

template <typename T>
bool ParameterImpl<T>::hasKeyFrameInRange(Range<RationalTime> range) const {
  ProjectReadLock lock(projectMutex_);
  auto const first = keyFrames_.lower_bound(range.start);
  return first != keyFrames_.end() && first->first <= range.end();
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::keyFrameAtTime(RationalTime time) {
  ProjectReadLock lock(projectMutex_);
  return entryAt(keyFrames_, time)->second;
}

template <typename T>
std::shared_ptr<KeyFrame<T> const> ParameterImpl<T>::keyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  return entryAt(keyFrames_, time)->second;
}

template <typename T>
T ParameterImpl<T>::valueAtTime(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  if (keyFrames_.empty()) {
    throw KeyFrameException(RationalTime(0));
  }
  auto const first = keyFrames_.begin();
  if (keyFrames_.size() == 1 || time <= first->first) {
    return first->second->value();
  }
  auto const last = std::prev(keyFrames_.end());
  if (time >= last->first) {
    return last->second->value();
  }
  auto const nextEntry = keyFrames_.lower_bound(time);
  KeyFrame<T> const& next = *nextEntry->second;
  if (nextEntry->first == time) {
    return next.value();
  }
  // Less than one scaled unit before the next keyframe already shows it.
  if (scalable_ != nullptr &&
      (nextEntry->first - time).asRational() * scalable_->rationalScalar() < SafeRational(1)) {
    return next.value();
  }
  KeyFrame<T> const& previous = *std::prev(nextEntry)->second;
  std::shared_ptr<Interpolater<T>> interpolater = next.interpolater();
  if (!interpolater) {
    interpolater = this->interpolaterAtTime(time);
  }
  return interpolater->interpolate(previous.value(), next.value(), previous.time(), next.time(),
                                   time.asDouble(), next.leadInLength());
}

template <typename T>
bool ParameterImpl<T>::isWithinKeyFrame(RationalTime time) const {
  ProjectReadLock lock(projectMutex_);
  // The first keyframe at or after `time`: the one at `time`, or else the next one.
  auto const next = keyFrames_.lower_bound(time);
  if (next == keyFrames_.end()) {
    return false;
  }
  bool const atTime = !keyFrames_.key_comp()(time, next->first);
  return atTime || time > next->first - next->second->leadInLength();
}

template <typename T>
bool ParameterImpl<T>::timesDiffer(RationalTime time0, RationalTime time1) const {
  return !(this->valueAtTime(time0) == this->valueAtTime(time1));
}

template <typename T>
Range<RationalTime> ParameterImpl<T>::keyFrameRange() const {
  ProjectReadLock lock(projectMutex_);
  if (keyFrames_.empty()) {
    throw KeyFrameException(RationalTime(0));
  }
  RationalTime const first = keyFrames_.begin()->first;
  return Range<RationalTime>(first, keyFrames_.rbegin()->first - first);
}

// Edits --------------------------------------------------------------------------------------

template <typename T>
void ParameterImpl<T>::setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) {
  if (!keyFrame) {
    throw OrvantaException("Attempt to set a null keyframe");
  }
  RationalTime const time = keyFrame->time();
  if (detail::isMissingValue(keyFrame->value()) ||
      !this->canSetKeyFrame(time, keyFrame->leadInLength())) {
    throw KeyFrameException(time);
  }
  keyFrames_.emplace(time, std::move(keyFrame));
  reportChange();
}

template <typename T>
void ParameterImpl<T>::setKeyFrame(RationalTime time, T const& value, RationalTime leadIn) {
  if (detail::isMissingValue(value) || !this->canSetKeyFrame(time, leadIn)) {
    throw KeyFrameException(time);
  }
  keyFrames_.emplace(time, std::make_shared<KeyFrame<T>>(projectMutex_, time, value, leadIn));
  reportChange();
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::replaceKeyFrame(
    RationalTime time, std::shared_ptr<KeyFrame<T>> keyFrame) {
  auto const found = entryAt(keyFrames_, time);
  if (!keyFrame || detail::isMissingValue(keyFrame->value()) ||
      !this->leadInFits(time, keyFrame->leadInLength())) {
    throw KeyFrameException(time);
  }
  keyFrame->setTime(time);
  std::shared_ptr<KeyFrame<T>> replaced = std::exchange(found->second, std::move(keyFrame));
  reportChange();
  return replaced;
}

template <typename T>
T ParameterImpl<T>::setKeyFrameValue(RationalTime time, T const& value) {
  auto const found = entryAt(keyFrames_, time);
  if (detail::isMissingValue(value)) {
    throw KeyFrameException(time);
  }
  T previous = found->second->value();
  found->second->setValue(value);
  reportChange();
  return previous;
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::removeKeyFrame(RationalTime time) {
  auto const found = entryAt(keyFrames_, time);
  std::shared_ptr<KeyFrame<T>> removed = std::move(found->second);
  keyFrames_.erase(found);
  reportChange();
  return removed;
}

template <typename T>
RationalTime ParameterImpl<T>::setKeyFrameLeadInLength(RationalTime time, RationalTime leadIn) {
  auto const found = entryAt(keyFrames_, time);
  if (!this->leadInFits(time, leadIn)) {
    throw KeyFrameException(time);
  }
  RationalTime const previous = found->second->leadInLength();
  found->second->setLeadInLength(leadIn);
  reportChange();
  return previous;
}

template <typename T>
void ParameterImpl<T>::moveKeyFrame(RationalTime from, RationalTime to) {
  auto const moving = entryAt(keyFrames_, from);
  if (keyFrames_.contains(to)) {
    throw KeyFrameException(to);
  }
  // The moving keyframe is not its own neighbour at the target.
  RationalTime next = this->nextKeyFrameTime(to);
  if (next == from) {
    next = this->nextKeyFrameTime(from);
  }
  auto const nextEntry = keyFrames_.find(next);
  if (nextEntry != keyFrames_.end() && to > next - nextEntry->second->leadInLength()) {
    throw KeyFrameException(to);
  }
  RationalTime previous = this->previousKeyFrameTime(to);
  if (previous == from) {
    previous = this->previousKeyFrameTime(from);
  }
  std::shared_ptr<KeyFrame<T>> keyFrame = moving->second;
  if (previous > to - keyFrame->leadInLength()) {
    throw KeyFrameException(to);
  }
  keyFrames_.erase(moving);
  keyFrame->setTime(to);
  keyFrames_.emplace(to, std::move(keyFrame));
  reportChange();
}

template <typename T>
void ParameterImpl<T>::shiftKeyFrames(RationalTime offset) {
  {
    Subject::NotifyDisabler const disabler = subject_.disableNotifies();
    // The keyframes are read under the project's read lock (nested in the caller's write
    // lock), which also refuses a parameter whose project is gone before anything changes.
    ProjectReadLock lock(projectMutex_);
    std::vector<std::pair<RationalTime, T>> entries;
    entries.reserve(keyFrames_.size());
    for (auto const& [time, keyFrame] : keyFrames_) {
      entries.emplace_back(time, keyFrame->value());
    }
    // Every keyframe goes before any is set again, so that the new times are checked against
    // each other only. A refusal midway puts the old keyframes back as they were.
    KeyFrameMap<T> snapshot = keyFrames_;
    try {
      for (auto const& entry : entries) {
        this->removeKeyFrame(entry.first);
      }
      for (auto const& [time, value] : entries) {
        this->setKeyFrame(time + offset, value, RationalTime(0));
      }
    } catch (...) {
      keyFrames_ = std::move(snapshot);
      throw;
    }
  }
  reportChange();
}

// Other operations ---------------------------------------------------------------------------

template <typename T>
void ParameterImpl<T>::setupSharedClone(std::shared_ptr<ParameterInterface>) const {}

template <typename T>
void ParameterImpl<T>::setScalable(Scalable const* scalable) {
  scalable_ = scalable;
}

template <typename T>
std::weak_ptr<ThreadSafe const> ParameterImpl<T>::projectMutex() const {
  return projectMutex_;
}

template <typename T>
void ParameterImpl<T>::setProjectMutex(std::weak_ptr<ThreadSafe const> projectMutex) {
  projectMutex_ = std::move(projectMutex);
}

template <typename T>
void ParameterImpl<T>::generateMetaDataMap() const {
  metaData_ = std::make_unique<typename SubProject::MetaDataMap>();
}

template <typename T>
typename SubProject::MetaDataMap* ParameterImpl<T>::metaDataPtr() const {
  return metaData_.get();
}

template <typename T>
std::shared_ptr<Attribute<std::string> const> ParameterImpl<T>::identAttribute() const {
  return identAttribute_;
}

template <typename T>
std::shared_ptr<Attribute<std::string>> ParameterImpl<T>::identAttribute() {
  return identAttribute_;
}

template <typename T>
void ParameterImpl<T>::attach(Observer* observer) const {
  subject_.attach(observer);
}

template <typename T>
void ParameterImpl<T>::attachWithoutNotifyDelay(Observer* observer) const {
  subject_.attachWithoutNotifyDelay(observer);
}

template <typename T>
void ParameterImpl<T>::detach(Observer* observer) const {
  subject_.detach(observer);
}

template <typename T>
void ParameterImpl<T>::notify() const {
  subject_.notify();
}

template <typename T>
void ParameterImpl<T>::reportChange() const {
  subject_.reportChange(this->weak_from_this());
}

#define ORVANTA_INSTANTIATE_PARAMETER_IMPL(T) template class ParameterImpl<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_PARAMETER_IMPL)
#undef ORVANTA_INSTANTIATE_PARAMETER_IMPL

}  // namespace Orvanta
