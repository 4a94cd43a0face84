/*
 * Stores the keyframes of a parameter, answers queries on them and applies edits. A value query
 * takes the project's read lock, finds the keyframes around the time through sourceAt, and then
 * either returns a stored value or blends two of them in valueAt. Keyframe edits rely on the
 * caller's write lock, make their checks, change keyFrames_ and call reportChange last, so a
 * refused edit throws before any notification. The ident attribute is separate from this path and
 * falls back to the stored name until it is made.
 */
#include "orvanta/parameters/ParameterImpl.h"

#include <cstdint>
#include <type_traits>
#include <utility>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/Scalable.h"
#include "orvanta/parameters/LinearInterpolater.h"
#include "orvanta/parameters/detail/InterpolaterValue.h"
#include "orvanta/parameters/detail/ParameterNames.h"

namespace Orvanta {

namespace {

// Whether T has a linear interpolater: the types that interpolating parameters blend.
template <typename T>
struct HasLinearInterpolater : std::false_type {};
// Expands over the same list that instantiates LinearInterpolater, so the trait is true exactly
// where valueAt may name LinearInterpolater<T>. A type added to that list gets the direct blend
// with no change here.
#define ORVANTA_HAS_LINEAR_INTERPOLATER(T) \
  template <>                              \
  struct HasLinearInterpolater<T> : std::true_type {};
ORVANTA_LINEAR_VALUE_TYPES(ORVANTA_HAS_LINEAR_INTERPOLATER)
#undef ORVANTA_HAS_LINEAR_INTERPOLATER

}  // namespace

// `scalable` is kept as a bare pointer that this object does not own, and sourceAt dereferences it
// on queries. It may be null; otherwise it has to stay alive until setScalable replaces it.
template <typename T>
ParameterImpl<T>::ParameterImpl(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::string const& name, Scalable const* scalable)
    : Parameter<T>(std::move(projectMutex)),
      name_(detail::internedName(name)),
      scalable_(scalable) {}

// The copy gets its own clone of the metadata but points to the same scalable as the original, so
// an owner that differs has to be set afterwards with setScalable.
template <typename T>
ParameterImpl<T>::ParameterImpl(ParameterImpl const& other)
    : Parameter<T>(other),
      ObservableForwarding(other),
      keyFrames_(other.keyFrames_),
      name_(other.name_),
      metaData_(SubProject::cloneMetaData(other.currentMetaData())),
      scalable_(other.scalable_) {
  // The ident is copied into a new attribute, so later changes to one parameter's ident don't
  // reach the other. When the original has none yet, the copy has none either and falls back to
  // the shared name.
  if (Attribute<std::string> const* const ident = other.identAttribute_.get()) {
    identAttribute_.set(std::make_shared<Attribute<std::string>>(*ident));
  }
}

template <typename T>
ParameterImpl<T>::~ParameterImpl() = default;

// Queries ------------------------------------------------------------------------------------

template <typename T>
std::int32_t ParameterImpl<T>::numKeyFrames() const {
  ProjectReadLock lock(this->projectMutex());
  return static_cast<std::int32_t>(keyFrames_.size());
}

template <typename T>
std::shared_ptr<std::vector<RationalTime>> ParameterImpl<T>::keyFrameTimes() const {
  ProjectReadLock lock(this->projectMutex());
  // The caller gets a vector of its own, which later edits of the parameter don't change.
  return std::make_shared<std::vector<RationalTime>>(keyFrames_.times());
}

template <typename T>
RationalTime ParameterImpl<T>::firstKeyFrameTime() const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.firstTime();
}

template <typename T>
RationalTime ParameterImpl<T>::previousKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.previousTime(time);
}

template <typename T>
RationalTime ParameterImpl<T>::nextKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.nextTime(time);
}

template <typename T>
bool ParameterImpl<T>::hasKeyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.find(time) != keyFrames_.end();
}

template <typename T>
bool ParameterImpl<T>::hasKeyFrameInRange(Range<RationalTime> range) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.anyWithin(range);
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::keyFrameAtTime(RationalTime time) {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.keyFrame(keyFrames_.at(time), this->projectMutex());
}

template <typename T>
std::shared_ptr<KeyFrame<T> const> ParameterImpl<T>::keyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.keyFrame(keyFrames_.at(time), this->projectMutex());
}

// Picks the keyframe that decides the value at `time` and says whether its value must be blended
// with the previous one. With keyframes at 0 and 10, times -1 and 0 give the first, 10 and 12 the
// last, and 4 gives the one at 10 with `blends` true. The result points into keyFrames_, so it may
// be used only while the lock is held. `memory` may be null.
template <typename T>
typename ParameterImpl<T>::ValueSource ParameterImpl<T>::sourceAt(
    RationalTime const& time, detail::SearchMemory* memory) const {
  if (keyFrames_.empty()) {
    throw KeyFrameException(RationalTime(0));
  }
  // One search: the first keyframe at or after `time` holds at and before the first one, at
  // its own time and within one scaled unit before it; after the last one the last holds.
  auto const [previous, next] = keyFrames_.neighbours(time, memory);
  // The map is not empty, so when nothing stands at or after `time` there must be a previous
  // keyframe.
  if (next == nullptr) {
    return {previous, previous, false};
  }
  // (Compared field by field: the compilers then keep `time` in two registers.)
  if (previous == nullptr || (next->first.numerator() == time.numerator() &&
                              next->first.denominator() == time.denominator())) {
    return {next, previous, false};
  }
  // Less than one scaled unit before the next keyframe already shows it.
  if (scalable_ != nullptr &&
      (next->first - time).asRational() * scalable_->rationalScalar() < SafeRational(1)) {
    return {next, previous, false};
  }
  return {next, previous, true};
}

// Takes no lock, so the caller has to hold the read lock for as long as it uses the result.
template <typename T>
typename ParameterImpl<T>::ValueSource ParameterImpl<T>::valueSource(RationalTime time) const {
  return sourceAt(time, nullptr);
}

template <typename T>
T ParameterImpl<T>::valueAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return valueAt(time, lock, false);
}

// For callers that already hold the read lock: it saves taking the lock again for each value, and
// the lock's search memory is handed on to the next search. `linearByDefault` as true skips
// interpolaterAtTime, so it is right only where that would answer the linear interpolater.
template <typename T>
T ParameterImpl<T>::valueUnderLock(RationalTime const& time, ProjectReadLock const& lock,
                                   bool linearByDefault) const {
  return valueAt(time, lock, linearByDefault);
}

// The later keyframe's own interpolater comes first, then the linear default if the caller asked
// for it, then interpolaterAtTime. Between value 10 at time 0 and value 20 at time 10, the linear
// blend at time 4 is 10 * 0.6 + 20 * 0.4 = 14.
template <typename T>
T ParameterImpl<T>::valueAt(RationalTime const& time, ProjectReadLock const& lock,
                            bool linearByDefault) const {
  using Map = KeyFrameMap<T>;
  ValueSource const source = sourceAt(time, lock.searchMemory());
  if (!source.blends) {
    return Map::value(*source.keyFrame);
  }
  typename Map::Stored const to(*source.keyFrame);
  typename Map::Stored const from(*source.previous);
  // Owns what interpolaterAtTime returns until the blend is done; `interpolater` is a bare pointer
  // and could dangle without it.
  std::shared_ptr<Interpolater<T>> keep;
  Interpolater<T> const* interpolater = to.ownInterpolater();
  // The test is made at compile time because LinearInterpolater<T> is not instantiated for the
  // other types. For those `linearByDefault` has no effect, and a keyframe without an interpolater
  // goes to interpolaterAtTime.
  if constexpr (HasLinearInterpolater<T>::value) {
    if (interpolater == nullptr && !linearByDefault) {
      interpolater = &blendingInterpolater(time, keep);
    }
    // The linear interpolater, by far the most common, blends without its two virtual calls:
    // the same arithmetic, so the same value.
    if (interpolater == nullptr || interpolater->isSharedLinear()) {
      return LinearInterpolater<T>::line(from.value(), to.value(), from.time(), to.time(),
                                         time.asDouble());
    }
  } else if (interpolater == nullptr) {
    interpolater = &blendingInterpolater(time, keep);
  }
  // The lead-in passed is that of the later keyframe, the one that closes the interval.
  return interpolater->interpolate(from.value(), to.value(), from.time(), to.time(),
                                   time.asDouble(), to.leadInLength());
}

// The result is dereferenced at once, so an implementation of interpolaterAtTime must not return
// an empty pointer for a time between two keyframes. The reference is valid only as long as `keep`
// holds the pointer.
template <typename T>
Interpolater<T> const& ParameterImpl<T>::blendingInterpolater(
    RationalTime time, std::shared_ptr<Interpolater<T>>& keep) const {
  keep = this->interpolaterAtTime(time);
  return *keep;
}

template <typename T>
bool ParameterImpl<T>::isWithinKeyFrame(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.isWithinKeyFrame(time);
}

// Compares the values and not the keyframes, so two times with different keyframes of equal value
// don't differ. It needs only operator== of T, and it throws as valueAtTime does when there is no
// keyframe.
template <typename T>
bool ParameterImpl<T>::timesDiffer(RationalTime time0, RationalTime time1) const {
  return !(this->valueAtTime(time0) == this->valueAtTime(time1));
}

template <typename T>
Range<RationalTime> ParameterImpl<T>::keyFrameRange() const {
  ProjectReadLock lock(this->projectMutex());
  return keyFrames_.range();
}

// Edits --------------------------------------------------------------------------------------

template <typename T>
void ParameterImpl<T>::setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) {
  if (!keyFrame) {
    throw OrvantaException("Attempt to set a null keyframe");
  }
  // Copied out first, since the pointer is moved into the map below and the time is still needed
  // for the refusals.
  RationalTime const time = keyFrame->time();
  // The null last argument says that no keyframe is being replaced; replaceKeyFrame passes the one
  // it takes out, which may be given again.
  detail::requireStorable(*keyFrame, *this, time, nullptr);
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
  keyFrames_.emplace(time, value, leadIn, this->projectMutex());
  reportChange();
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::replaceKeyFrame(
    RationalTime time, std::shared_ptr<KeyFrame<T>> keyFrame) {
  // The lookup refuses a time without a keyframe before the new one is looked at.
  auto const found = keyFrames_.at(time);
  if (!keyFrame) {
    throw KeyFrameException(time);
  }
  detail::requireStorable(*keyFrame, *this, time, KeyFrameMap<T>::object(found));
  // Asks leadInFits and not canSetKeyFrame, because a keyframe stands at `time` and canSetKeyFrame
  // would therefore refuse every replacement.
  if (detail::isMissingValue(keyFrame->value()) ||
      !this->leadInFits(time, keyFrame->leadInLength())) {
    throw KeyFrameException(time);
  }
  auto replaced = std::static_pointer_cast<KeyFrame<T>>(
      keyFrames_.replace(found, std::move(keyFrame), this->projectMutex()));
  reportChange();
  return replaced;
}

template <typename T>
T ParameterImpl<T>::setKeyFrameValue(RationalTime time, T const& value) {
  auto const found = keyFrames_.at(time);
  if (detail::isMissingValue(value)) {
    throw KeyFrameException(time);
  }
  // Copied before setValue overwrites the stored value in place.
  T previous = KeyFrameMap<T>::value(found);
  keyFrames_.setValue(found, value);
  reportChange();
  return previous;
}

template <typename T>
std::shared_ptr<KeyFrame<T>> ParameterImpl<T>::removeKeyFrame(RationalTime time) {
  auto removed = std::static_pointer_cast<KeyFrame<T>>(
      keyFrames_.take(keyFrames_.at(time), this->projectMutex()));
  reportChange();
  return removed;
}

template <typename T>
RationalTime ParameterImpl<T>::setKeyFrameLeadInLength(RationalTime time, RationalTime leadIn) {
  // The keyframe stays where it is, so only the reach back to the previous keyframe has to be
  // checked.
  auto const found = keyFrames_.at(time);
  if (!this->leadInFits(time, leadIn)) {
    throw KeyFrameException(time);
  }
  RationalTime const previous = KeyFrameMap<T>::leadInLength(found);
  keyFrames_.setLeadInLength(found, leadIn);
  reportChange();
  return previous;
}

// The rules for both times are left to the map's move; if that throws, no change is reported.
template <typename T>
void ParameterImpl<T>::moveKeyFrame(RationalTime from, RationalTime to) {
  keyFrames_.move(from, to);
  reportChange();
}

// Carries over only times and values: each keyframe is set anew with a lead-in of 0 and without an
// interpolater of its own.
template <typename T>
void ParameterImpl<T>::shiftKeyFrames(RationalTime offset) {
  {
    // Silences the notification that each setKeyFrame below would send. The inner block ends the
    // silence before the final reportChange, so observers hear of the whole shift once; after a
    // refusal the exception skips that call.
    Subject::NotifyDisabler const disabler = this->disableNotifies();
    // The keyframes are read under the project's read lock (nested in the caller's write
    // lock), which also refuses a parameter whose project is gone before anything changes.
    ProjectReadLock lock(this->projectMutex());
    // The values are copied because clearing the map would leave nothing to read them from.
    std::vector<std::pair<RationalTime, T>> entries;
    entries.reserve(keyFrames_.size());
    for (auto entry = keyFrames_.begin(); entry != keyFrames_.end(); ++entry) {
      entries.emplace_back(entry->first, KeyFrameMap<T>::value(entry));
    }
    // Every keyframe goes before any is set again, so that the new times are checked against
    // each other only. A refusal midway puts the old keyframes back as they were.
    auto snapshot = keyFrames_.snapshot();
    // Shifting keyframes at 0 and 5 by 5 shows the need: with the old ones still in place, the
    // first new time would meet the keyframe at 5 and be refused.
    keyFrames_.clear();
    try {
      for (auto const& [time, value] : entries) {
        this->setKeyFrame(time + offset, value, RationalTime(0));
      }
    } catch (...) {
      keyFrames_.restore(std::move(snapshot));
      throw;
    }
  }
  reportChange();
}

// Other operations ---------------------------------------------------------------------------

template <typename T>
void ParameterImpl<T>::setupSharedClone(std::shared_ptr<ParameterInterface>) const {}

// Null switches off the rule in sourceAt that shows the next keyframe early.
template <typename T>
void ParameterImpl<T>::setScalable(Scalable const* scalable) {
  scalable_ = scalable;
}

// The keyframes and the parameter with its metadata have to move to the same project together,
// since queries lock through the parameter's own mutex.
template <typename T>
void ParameterImpl<T>::setProjectMutex(std::weak_ptr<ThreadSafe const> const& projectMutex) {
  keyFrames_.bindKeyFrames(projectMutex);
  this->bindProjectWithMetaData(projectMutex);
}

template <typename T>
void ParameterImpl<T>::generateMetaDataMap() const {
  metaData_.make();
}

template <typename T>
typename SubProject::MetaDataMap* ParameterImpl<T>::metaDataPtr() const {
  return metaData_.get();
}

// Serves both identAttribute overloads, and starts the attribute with the stored name and the
// current project mutex.
template <typename T>
std::shared_ptr<Attribute<std::string>> const& ParameterImpl<T>::madeIdentAttribute() const {
  return identAttribute_.made(
      [this] { return std::make_shared<Attribute<std::string>>(*name_, this->projectMutex()); });
}

template <typename T>
std::shared_ptr<Attribute<std::string> const> ParameterImpl<T>::identAttribute() const {
  return madeIdentAttribute();
}

template <typename T>
std::shared_ptr<Attribute<std::string>> ParameterImpl<T>::identAttribute() {
  return madeIdentAttribute();
}

// Reads the ident without making the attribute. The fallback is the same name that a newly made
// attribute would start with, so making it later doesn't change the answer.
template <typename T>
std::string ParameterImpl<T>::identValue() const {
  ProjectReadLock lock(this->projectMutex());
  if (Attribute<std::string> const* const ident = identAttribute_.get()) {
    return ident->value();
  }
  return *name_;
}

// An attribute not made yet needs no switch, because madeIdentAttribute gives it the parameter's
// mutex at the time it is made.
template <typename T>
void ParameterImpl<T>::switchIdentThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) {
  if (Attribute<std::string>* const ident = identAttribute_.get()) {
    ident->switchThreadsafe(std::move(projectMutex));
  }
}

// weak_from_this gives an empty pointer while no shared pointer owns the parameter, where
// shared_from_this would throw, so edits also work on such a parameter.
template <typename T>
void ParameterImpl<T>::reportChange() const {
  ObservableForwarding::reportChange(this->weak_from_this());
}

#define ORVANTA_INSTANTIATE_PARAMETER_IMPL(T) template class ParameterImpl<T>;
ORVANTA_PARAMETER_VALUE_TYPES(ORVANTA_INSTANTIATE_PARAMETER_IMPL)
#undef ORVANTA_INSTANTIATE_PARAMETER_IMPL

}  // namespace Orvanta
