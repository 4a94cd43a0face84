/*
 * Presents a source parameter's key frames with local edits laid over them. The layer maps a time
 * to a key frame that adds to or overrides the source's, or to a null entry that hides the
 * source's; a time without an entry falls through to the source. Walks, counts and interpolated
 * values are built on that rule. Edits change the layer, then report the change; the object also
 * observes its source, so that a change on either side marks the cached count stale before
 * observers are told.
 */
#include "orvanta/parameters/DiffParameter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "orvanta/foundation/KeyFrameException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/parameters/ParameterDispatcher.h"

namespace Orvanta {
namespace {

// Stand for "no key frame" before or after a time. As the extremes of the numerator they lose
// every max or min against an ordinary time, so the walks can combine source and layer without a
// special case. The walks also count on the source answering with these same values when it has no
// further key frame.
RationalTime const kNoneBefore(std::numeric_limits<std::int64_t>::min(), 1);
RationalTime const kNoneAfter(std::numeric_limits<std::int64_t>::max(), 1);

}  // namespace

// The base is initialised before the body can reject a null source, hence the null test in its
// initialiser. It also reads `source` before the member initialiser moves from it. The parameter
// takes its project mutex from the source, while the name attribute gets the one passed in.
template <typename T>
DiffParameter<T>::DiffParameter(std::weak_ptr<ThreadSafe const> projectMutex,
                                std::string const& name, std::shared_ptr<Parameter<T> const> source)
    : Parameter<T>(source != nullptr ? source->projectMutex() : std::weak_ptr<ThreadSafe const>()),
      source_(std::move(source)),
      identAttribute_(std::make_shared<Attribute<std::string>>(name, std::move(projectMutex))) {
  if (!source_) {
    throw OrvantaException("attempting to make a DiffParameter without a source");
  }
  // Comes last, once the source is known to exist and the members that a notification uses are
  // built.
  source_->attach(this);
}

// Shares the source but clones each key frame of the layer, so edits to the copy leave the
// original alone; null entries are copied as null and go on hiding. It takes no lock of its own:
// `clone` holds the read lock around it. The count can be copied with its stale mark because
// source and layer times are the same.
template <typename T>
DiffParameter<T>::DiffParameter(DiffParameter const& other)
    : Parameter<T>(other),
      Observer(other),
      ObservableForwarding(other),
      source_(other.source_),
      metaData_(SubProject::cloneMetaData(other.currentMetaData())),
      identAttribute_(other.identAttribute_->clone()),
      numKeyFramesDirty_(other.numKeyFramesDirty_.load()),
      numKeyFramesCache_(other.numKeyFramesCache_.load()) {
  for (auto const& [time, keyFrame] : other.layer_) {
    layer_.emplace_hint(layer_.end(), time,
                        keyFrame ? std::shared_ptr<KeyFrame<T>>(keyFrame->clone()) : nullptr);
  }
  source_->attach(this);
}

template <typename T>
DiffParameter<T>::~DiffParameter() {
  // The source may outlive this object and must not keep a pointer to it; `source_` still owns the
  // source here, as members are destroyed after this body.
  source_->detach(this);
}

template <typename T>
DiffParameter<T>* DiffParameter<T>::clone() const {
  ProjectReadLock lock(this->projectMutex());
  return new DiffParameter(*this);
}

// ---- The combined view ------------------------------------------------------------------------

template <typename T>
bool DiffParameter<T>::shows(RationalTime time) const {
  if (auto const entry = layer_.find(time); entry != layer_.end()) {
    return static_cast<bool>(entry->second);
  }
  return source_->hasKeyFrameAtTime(time);
}

// The nearest entry strictly before `time`, hidden ones included; the callers skip those with
// `shows`.
template <typename T>
RationalTime DiffParameter<T>::layerPrevious(RationalTime time) const {
  auto const after = layer_.lower_bound(time);
  return after == layer_.begin() ? kNoneBefore : std::prev(after)->first;
}

template <typename T>
RationalTime DiffParameter<T>::layerNext(RationalTime time) const {
  auto const after = layer_.upper_bound(time);
  return after == layer_.end() ? kNoneAfter : after->first;
}

template <typename T>
bool DiffParameter<T>::hasKeyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return shows(time);
}

template <typename T>
std::shared_ptr<KeyFrame<T> const> DiffParameter<T>::keyFrameAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  if (auto const entry = layer_.find(time); entry != layer_.end()) {
    if (!entry->second) {
      throw KeyFrameException(time);
    }
    return entry->second.shared();
  }
  if (!source_->hasKeyFrameAtTime(time)) {
    throw KeyFrameException(time);
  }
  return source_->keyFrameAtTime(time);
}

template <typename T>
std::shared_ptr<KeyFrame<T>> DiffParameter<T>::keyFrameAtTime(RationalTime time) {
  return std::const_pointer_cast<KeyFrame<T>>(std::as_const(*this).keyFrameAtTime(time));
}

template <typename T>
std::int32_t DiffParameter<T>::numKeyFrames() const {
  ProjectReadLock lock(this->projectMutex());
  // The acquire pairs with the release below: a thread that finds the mark cleared also sees the
  // count stored before it.
  if (numKeyFramesDirty_.load(std::memory_order_acquire)) {
    std::int32_t count = source_->numKeyFrames();
    // Corrects the source's count by the layer: an entry where the source has no key frame adds
    // one, a null entry over a source key frame takes one away, and an override changes nothing.
    // With source times 0, 10 and 20 and a layer of 5 (key frame), 10 (null) and 20 (key frame),
    // the count is 3 + 1 - 1 = 3.
    for (auto const& [time, keyFrame] : layer_) {
      if (!source_->hasKeyFrameAtTime(time)) {
        ++count;
      } else if (!keyFrame) {
        --count;
      }
    }
    numKeyFramesCache_.store(count, std::memory_order_relaxed);
    numKeyFramesDirty_.store(false, std::memory_order_release);
  }
  return numKeyFramesCache_.load(std::memory_order_relaxed);
}

template <typename T>
RationalTime DiffParameter<T>::firstKeyFrameTime() const {
  ProjectReadLock lock(this->projectMutex());
  RationalTime const first =
      std::min(source_->firstKeyFrameTime(), layer_.empty() ? kNoneAfter : layer_.begin()->first);
  // The earliest candidate may be a source key frame hidden by a null entry; the walk then goes on
  // from it to the first one shown.
  if (first == kNoneAfter || shows(first)) {
    return first;
  }
  return nextKeyFrameTime(first);
}

template <typename T>
RationalTime DiffParameter<T>::previousKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  RationalTime previous = time;
  // Each round steps to the nearer of the source's and the layer's candidates and goes on while
  // that one is hidden. With source times 0 and 10 and a null entry at 10, a walk back from 20
  // meets 10, finds it hidden, and ends at 0.
  do {
    previous = std::max(source_->previousKeyFrameTime(previous), layerPrevious(previous));
  } while (previous != kNoneBefore && !shows(previous));
  return previous;
}

template <typename T>
RationalTime DiffParameter<T>::nextKeyFrameTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  RationalTime next = time;
  do {
    next = std::min(source_->nextKeyFrameTime(next), layerNext(next));
  } while (next != kNoneAfter && !shows(next));
  return next;
}

template <typename T>
std::shared_ptr<std::vector<RationalTime>> DiffParameter<T>::keyFrameTimes() const {
  ProjectReadLock lock(this->projectMutex());
  auto times = std::make_shared<std::vector<RationalTime>>();
  for (RationalTime time = firstKeyFrameTime(); time != kNoneAfter; time = nextKeyFrameTime(time)) {
    times->push_back(time);
  }
  return times;
}

// Covers the source's whole range as well as the times shown, so hiding the source's first or last
// key frame does not shrink it. With source times 0 to 20, 20 hidden and 5 added, the times shown
// are 0 and 5 but the range still ends at 20. Throws when neither side has a key frame.
template <typename T>
Range<RationalTime> DiffParameter<T>::keyFrameRange() const {
  ProjectReadLock lock(this->projectMutex());
  if (layer_.empty()) {
    return source_->keyFrameRange();
  }
  std::shared_ptr<std::vector<RationalTime>> const times = keyFrameTimes();
  bool const sourceHasKeyFrames = source_->numKeyFrames() > 0;
  if (times->empty() && !sourceHasKeyFrames) {
    throw KeyFrameException(RationalTime(0));
  }
  // With no time shown, the reversed extremes give way to the source's range in the min and max
  // below.
  RationalTime start = times->empty() ? kNoneAfter : times->front();
  RationalTime end = times->empty() ? kNoneBefore : times->back();
  if (sourceHasKeyFrames) {
    Range<RationalTime> const sourceRange = source_->keyFrameRange();
    start = std::min(start, sourceRange.start);
    end = std::max(end, sourceRange.start + sourceRange.duration);
  }
  return Range<RationalTime>(start, end - start);
}

template <typename T>
bool DiffParameter<T>::hasKeyFrameInRange(Range<RationalTime> range) const {
  ProjectReadLock lock(this->projectMutex());
  // The end of the range counts as inside: for a start of 10 and a duration of 5, a key frame at
  // 15 is found.
  return shows(range.start) || nextKeyFrameTime(range.start) <= range.start + range.duration;
}

template <typename T>
bool DiffParameter<T>::isWithinKeyFrame(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  if (shows(time)) {
    return true;
  }
  RationalTime const next = nextKeyFrameTime(time);
  // The lead-in is open at its start: for a next key frame at 20 with a lead-in of 5, time 16 is
  // within it and 15 is not. The sentinel is tested first because no key frame can be fetched at
  // it.
  return next != kNoneAfter && time > next - keyFrameAtTime(next)->leadInLength();
}

// A key frame at the time gives its own value; before the first and after the last the nearest
// value is held; between two, the source's interpolater blends them using the later one's lead-in.
// The count check comes first so that at least one neighbour exists when one side has none.
template <typename T>
T DiffParameter<T>::valueAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  if (numKeyFrames() < 1) {
    throw KeyFrameException(RationalTime(0));
  }
  if (shows(time)) {
    return keyFrameAtTime(time)->value();
  }
  RationalTime const previous = previousKeyFrameTime(time);
  RationalTime const next = nextKeyFrameTime(time);
  if (previous == kNoneBefore) {
    return keyFrameAtTime(next)->value();
  }
  if (next == kNoneAfter) {
    return keyFrameAtTime(previous)->value();
  }
  std::shared_ptr<KeyFrame<T> const> const from = keyFrameAtTime(previous);
  std::shared_ptr<KeyFrame<T> const> const to = keyFrameAtTime(next);
  return interpolaterAtTime(time)->interpolate(from->value(), to->value(), from->time(), to->time(),
                                               time.asDouble(), to->leadInLength());
}

template <typename T>
bool DiffParameter<T>::timesDiffer(RationalTime time0, RationalTime time1) const {
  ProjectReadLock lock(this->projectMutex());
  return !(valueAtTime(time0) == valueAtTime(time1));
}

template <typename T>
std::shared_ptr<Interpolater<T>> DiffParameter<T>::interpolaterAtTime(RationalTime time) const {
  ProjectReadLock lock(this->projectMutex());
  return source_->interpolaterAtTime(time);
}

template <typename T>
std::shared_ptr<ParameterInterface> DiffParameter<T>::interpolaterParameter() const {
  return source_->interpolaterParameter();
}

template <typename T>
int DiffParameter<T>::numDiffKeyFrames() const {
  ProjectReadLock lock(this->projectMutex());
  return static_cast<int>(layer_.size());
}

// ---- Edits ------------------------------------------------------------------------------------

template <typename T>
std::shared_ptr<KeyFrame<T>> DiffParameter<T>::copyOfSourceKeyFrame(RationalTime time) const {
  std::shared_ptr<KeyFrame<T> const> const original = source_->keyFrameAtTime(time);
  return std::make_shared<KeyFrame<T>>(this->projectMutex(), original->time(), original->value(),
                                       RationalTime(0));
}

// Adds a key frame only at a time where none is shown; replacing one is left to `replaceKeyFrame`.
// The time may still have a null entry, where the source's key frame was removed.
template <typename T>
void DiffParameter<T>::setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) {
  if (!keyFrame) {
    throw OrvantaException("Attempt to set a null keyframe");
  }
  RationalTime const time = keyFrame->time();
  detail::requireStorable(*keyFrame, *this, time, nullptr);
  auto const entry = layer_.find(time);
  if (entry == layer_.end()) {
    if (source_->hasKeyFrameAtTime(time)) {
      throw KeyFrameException(time);
    }
    layer_.emplace(time, std::move(keyFrame));
  } else if (entry->second) {
    throw KeyFrameException(time);
  } else if (keyFrame->value() == source_->keyFrameAtTime(time)->value()) {
    // Setting the source's own value again only needs the hiding entry gone: with a source value
    // of 7 at time 10, removing that key frame and then setting 7 there leaves no entry. Only
    // values are compared, not lead-ins.
    layer_.erase(entry);
  } else {
    entry->second = detail::KeyFrameHold<KeyFrame<T>>(std::move(keyFrame));
  }
  reportChange();
}

template <typename T>
void DiffParameter<T>::setKeyFrame(RationalTime time, T const& value, RationalTime leadIn) {
  setKeyFrame(std::make_shared<KeyFrame<T>>(this->projectMutex(), time, value, leadIn));
}

// Needs a key frame shown at `time` and returns the one replaced: the layer's own object, or a
// copy when it was the source's. An existing override that is given the source's value is dropped,
// so the source shows through again.
template <typename T>
std::shared_ptr<KeyFrame<T>> DiffParameter<T>::replaceKeyFrame(
    RationalTime time, std::shared_ptr<KeyFrame<T>> keyFrame) {
  if (!keyFrame) {
    throw KeyFrameException(time);
  }
  if (!shows(time)) {
    throw KeyFrameException(time);
  }
  auto const entry = layer_.find(time);
  detail::requireStorable(*keyFrame, *this, time,
                          entry != layer_.end() ? entry->second.get() : nullptr);
  std::shared_ptr<KeyFrame<T>> replaced;
  if (entry != layer_.end()) {
    replaced = entry->second.shared();
    if (source_->hasKeyFrameAtTime(time) &&
        keyFrame->value() == source_->keyFrameAtTime(time)->value()) {
      layer_.erase(entry);
    } else {
      // The key frame may have been made for another time; its own time must match the key it is
      // stored under.
      keyFrame->setTime(time);
      entry->second = detail::KeyFrameHold<KeyFrame<T>>(std::move(keyFrame));
    }
  } else {
    replaced = copyOfSourceKeyFrame(time);
    keyFrame->setTime(time);
    layer_.emplace(time, std::move(keyFrame));
  }
  reportChange();
  return replaced;
}

template <typename T>
T DiffParameter<T>::setKeyFrameValue(RationalTime time, T const& value) {
  return replaceKeyFrame(time, std::make_shared<KeyFrame<T>>(this->projectMutex(), time, value,
                                                             RationalTime(0)))
      ->value();
}

template <typename T>
std::shared_ptr<KeyFrame<T>> DiffParameter<T>::removeKeyFrame(RationalTime time) {
  if (!shows(time)) {
    throw KeyFrameException(time);
  }
  std::shared_ptr<KeyFrame<T>> removed;
  auto const entry = layer_.find(time);
  if (entry != layer_.end()) {
    // Leaves the entry null, which is what hides a source key frame at this time. Without one
    // there is nothing to hide, and the entry is erased.
    removed = entry->second.letGo();
    if (!source_->hasKeyFrameAtTime(time)) {
      layer_.erase(entry);
    }
  } else {
    removed = copyOfSourceKeyFrame(time);
    layer_.emplace(time, nullptr);
  }
  reportChange();
  return removed;
}

template <typename T>
void DiffParameter<T>::moveKeyFrame(RationalTime from, RationalTime to) {
  if (!shows(from)) {
    throw KeyFrameException(from);
  }
  if (shows(to)) {
    throw KeyFrameException(to);
  }
  detail::KeyFrameHold<KeyFrame<T>> moved;
  if (auto const entry = layer_.find(from); entry != layer_.end()) {
    moved = std::move(entry->second);
    layer_.erase(entry);
  } else {
    // The source's key frame is cloned, since setting the time on the original would move it in
    // the source as well; the null entry then hides it at its old time.
    moved = detail::KeyFrameHold<KeyFrame<T>>(
        std::shared_ptr<KeyFrame<T>>(source_->keyFrameAtTime(from)->clone()));
    layer_.emplace(from, nullptr);
  }
  moved->setTime(to);
  // `to` may hold a null entry, since `shows` is false for it too; a plain emplace would keep that
  // entry and lose the moved key frame.
  layer_.insert_or_assign(to, std::move(moved));
  reportChange();
}

template <typename T>
RationalTime DiffParameter<T>::setKeyFrameLeadInLength(RationalTime, RationalTime) {
  return RationalTime(0);
}

template <typename T>
void DiffParameter<T>::shiftKeyFrames(RationalTime) {}

template <typename T>
void DiffParameter<T>::setKeyFrameInterpolater(RationalTime, std::shared_ptr<Interpolater<T>>) {
  throw OrvantaException("DiffParameter< A>::setKeyFrameInterpolater not implemented");
}

template <typename T>
void DiffParameter<T>::switchThreadsafe(std::weak_ptr<ThreadSafe const>) {
  throw OrvantaException("impossible switchThreadsafe call");
}

template <typename T>
void DiffParameter<T>::setScalable(Scalable const*) {}

template <typename T>
void DiffParameter<T>::setupSharedClone(std::shared_ptr<ParameterInterface>) const {}

// ---- Notification -----------------------------------------------------------------------------

template <typename T>
void DiffParameter<T>::reportChange() const {
  numKeyFramesDirty_.store(true, std::memory_order_release);
  ObservableForwarding::reportChange(this->weak_from_this());
}

template <typename T>
void DiffParameter<T>::notify() const {
  numKeyFramesDirty_.store(true, std::memory_order_release);
  ObservableForwarding::notify();
}

// The source calls this when it changes: its key frames may differ, so the count goes stale here
// too and the change passes on to this object's observers.
template <typename T>
void DiffParameter<T>::observerUpdate() {
  notify();
}

// ---- Identity, metadata, dispatch -------------------------------------------------------------

template <typename T>
std::string DiffParameter<T>::name() const {
  ProjectReadLock lock(this->projectMutex());
  return identAttribute_->value();
}

template <typename T>
std::string DiffParameter<T>::description() const {
  ProjectReadLock lock(this->projectMutex());
  return {};
}

template <typename T>
void DiffParameter<T>::generateMetaDataMap() const {
  metaData_.make();
}

template <typename T>
typename SubProject::MetaDataMap* DiffParameter<T>::metaDataPtr() const {
  return metaData_.get();
}

template <typename T>
std::shared_ptr<Attribute<std::string> const> DiffParameter<T>::identAttribute() const {
  ProjectReadLock lock(this->projectMutex());
  return identAttribute_;
}

template <typename T>
std::shared_ptr<Attribute<std::string>> DiffParameter<T>::identAttribute() {
  return identAttribute_;
}

template <typename T>
void DiffParameter<T>::receiveDispatcher(ParameterDispatcher& dispatcher) {
  dispatcher.dispatchParameter(this->shared_from_this());
}

template <typename T>
void DiffParameter<T>::receiveDispatcher(ConstParameterDispatcher& dispatcher) const {
  dispatcher.dispatchParameter(this->shared_from_this());
}

// ---- XML --------------------------------------------------------------------------------------

template <typename T>
void DiffParameter<T>::xmlName(XMLOptions& options) const {
  options.writeName("DiffParameter");
}

// Refers to the source by its identifier; the source's key frames are not written here, and
// `xmlBody` adds only the differences.
template <typename T>
void DiffParameter<T>::xmlAttributes(XMLOptions& options) const {
  unsigned int const sourceIdent = source_->xmlIdent(options);
  options.attribute("srcParam", sourceIdent);
  options.attribute("name", identAttribute_->value());
  options.writeSpacer();
}

template <typename T>
void DiffParameter<T>::xmlBody(XMLOptions& options, int indentation) const {
  if (layer_.empty()) {
    return;
  }
  XmlElement keyFrames(options, indentation, "Keyframes");
  int const inner = keyFrames.bodyAtOwnIndentation();
  // Written in time order; a null entry becomes an element that holds just the time, so that the
  // removal is recorded and not only the added or changed key frames.
  for (auto const& [time, keyFrame] : layer_) {
    if (keyFrame) {
      keyFrame->toXML(options, inner, std::string());
    } else {
      XmlElement removed(options, inner, "RemovedKeyframe");
      removed.attribute("time", time);
      removed.closeAfterBlank();
    }
  }
}

// The member templates are defined in this source file, so code elsewhere can link only against
// the value types instantiated here; a new type has to join the list.
#define ORVANTA_INSTANTIATE_DIFF_PARAMETER(T) template class DiffParameter<T>;
ORVANTA_DIFF_VALUE_TYPES(ORVANTA_INSTANTIATE_DIFF_PARAMETER)
#undef ORVANTA_INSTANTIATE_DIFF_PARAMETER

}  // namespace Orvanta
