#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/MetaDataSlot.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/KeyFrameMap.h"
#include "orvanta/parameters/KeyFrameMapUtil.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/detail/MadeOnce.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

class ProjectReadLock;
class Scalable;

// The keyframe store of a parameter: keyframes by time (a sorted array while they are few, an
// ordered tree past that; lookups, neighbours and insertions in logarithmic time), every query
// and edit of `Parameter<T>`, observers on the parameter's own subject (`ObservableForwarding`),
// the name, and the optional scalable owner whose time scalar the value at a time consults.
// Concrete parameters (the step parameter `LeftParameter<T>` and the interpolating ones)
// derive from it and give the name, the dispatch, the interpolater, the clone and the XML
// element.
//
// Reads hand out the stored keyframes themselves, never copies; only the copy constructor
// copies keyframes. A keyframe of an int, float or double is kept as plain data until it is
// handed out (`KeyFrameMap`); from then on that object is the keyframe. The logic that does
// not depend on T lives in the untyped store, compiled once.
//
// The name is the one copy shared by every parameter of that name; the ident attribute that
// holds it is made when somebody first asks for it (then the same attribute every time, also
// when readers on several threads ask at once), and from then on the name is its value.
template <typename T>
class ORVANTA_EXPORT ParameterImpl : public Parameter<T>, public ObservableForwarding {
 public:
  // A parameter without keyframes named `name`, bound to `projectMutex`, consulting
  // `scalable` (null for none).
  ParameterImpl(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& name,
                Scalable const* scalable);
  ~ParameterImpl() override;

  // ParameterInterface
  Range<RationalTime> keyFrameRange() const override;
  void shiftKeyFrames(RationalTime offset) override;
  std::int32_t numKeyFrames() const override;
  std::shared_ptr<std::vector<RationalTime>> keyFrameTimes() const override;
  void moveKeyFrame(RationalTime from, RationalTime to) override;
  RationalTime previousKeyFrameTime(RationalTime time) const override;
  RationalTime nextKeyFrameTime(RationalTime time) const override;
  void setupSharedClone(std::shared_ptr<ParameterInterface> clone) const override;
  bool timesDiffer(RationalTime time0, RationalTime time1) const override;
  void setScalable(Scalable const* scalable) override;

  // Parameter<T>
  void setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) override;
  void setKeyFrame(RationalTime time, T const& value, RationalTime leadIn) override;
  std::shared_ptr<KeyFrame<T>> replaceKeyFrame(RationalTime time,
                                               std::shared_ptr<KeyFrame<T>> keyFrame) override;
  T setKeyFrameValue(RationalTime time, T const& value) override;
  std::shared_ptr<KeyFrame<T>> removeKeyFrame(RationalTime time) override;
  RationalTime setKeyFrameLeadInLength(RationalTime time, RationalTime leadIn) override;
  T valueAtTime(RationalTime time) const override;
  // As `Parameter<T>` says, with one lookup under one read lock.
  bool isWithinKeyFrame(RationalTime time) const override;
  std::shared_ptr<KeyFrame<T>> keyFrameAtTime(RationalTime time) override;
  std::shared_ptr<KeyFrame<T> const> keyFrameAtTime(RationalTime time) const override;
  bool hasKeyFrameAtTime(RationalTime time) const override;
  bool hasKeyFrameInRange(Range<RationalTime> range) const override;
  RationalTime firstKeyFrameTime() const override;

  // SubProject
  void generateMetaDataMap() const override;
  typename SubProject::MetaDataMap* metaDataPtr() const override;

  // Identified. Made on first use, bound to the parameter's project lock; takes no lock.
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

 protected:
  // A copy with clones of the other's keyframes (sharing their own interpolaters), its name
  // (a copy of its ident attribute when it has one made), a clone of its metadata, the same project
  // lock and scalable owner, and no observers. Takes no lock: `clone` holds the read lock around
  // it.
  ParameterImpl(ParameterImpl const& other);

  KeyFrameMap<T> const& keyFrames() const { return keyFrames_; }
  // The writer of the "Keyframes" block; it holds no state.
  static KeyFrameMapUtil<T> keyFrameWriter() { return {}; }
  // Binds the parameter, its metadata and every keyframe it stores (with theirs) to another
  // project lock; a keyframe kept as plain data stays so, and is made bound to the new lock when
  // asked for. Tells no one and allocates nothing.
  void setProjectMutex(std::weak_ptr<ThreadSafe const> const& projectMutex);
  // The name: the ident attribute's value, read under the project's read lock.
  std::string identValue() const;
  // Binds the ident attribute, when there is one, to another project lock.
  void switchIdentThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex);

  // The interpolater that `valueAtTime` blends with at `time`, between two keyframes the later
  // of which has none of its own; it holds the read lock meanwhile and uses the interpolater
  // only while it does. This one is `interpolaterAtTime(time)`, kept alive in `keep`. A
  // parameter that keeps its interpolaters hands out the one it keeps, sharing no ownership,
  // so that readers on several threads change no shared reference count.
  virtual Interpolater<T> const& blendingInterpolater(RationalTime time,
                                                      std::shared_ptr<Interpolater<T>>& keep) const;
  // `valueAtTime` under the read lock the caller holds (`lock`, made on this thread), blending
  // between two keyframes the later of which has no interpolater of its own by the process-wide
  // linear interpolater when `linearByDefault`, otherwise by `blendingInterpolater`.
  T valueUnderLock(RationalTime const& time, ProjectReadLock const& lock,
                   bool linearByDefault) const;

 private:
  // An interpolating parameter reads its interpolater parameter's keyframes while it writes
  // itself and when it blends a value, under the read lock it already holds.
  template <typename>
  friend class InterpolatingParam;

  // Where the value at `time` comes from (see `Parameter::valueAtTime`), found under the
  // read lock the caller holds: the keyframe whose value holds there or, when `blends`, the
  // later of the two keyframes whose values blend there and the earlier one (`previous`).
  // `KeyFrameException` at time 0 when there is no keyframe.
  struct ValueSource {
    typename KeyFrameMap<T>::Slot const* keyFrame;
    typename KeyFrameMap<T>::Slot const* previous;
    bool blends;
  };
  ValueSource valueSource(RationalTime time) const;
  // The same, inline in `valueAtTime` (defined, and used, in the source file only), which passes
  // the reading thread's memory of its latest search (see `KeyFrameStore::neighbours`).
  [[gnu::always_inline]] inline ValueSource sourceAt(RationalTime const& time,
                                                     detail::SearchMemory* memory) const;
  // `valueUnderLock`, inline in `valueAtTime` too (defined, and used, in the source file only).
  [[gnu::always_inline]] inline T valueAt(RationalTime const& time, ProjectReadLock const& lock,
                                          bool linearByDefault) const;

  // Reports one successful edit (`ObservableForwarding::reportChange`): nothing while
  // notifications are disabled; the parameter handed to an open update collection; otherwise
  // its observers notified.
  void reportChange() const;

  std::shared_ptr<Attribute<std::string>> const& madeIdentAttribute() const;

  KeyFrameMap<T> keyFrames_;
  std::string const* name_;  // shared (detail::internedName)
  detail::MadeOnce<Attribute<std::string>> identAttribute_;
  mutable detail::MetaDataSlot metaData_;
  Scalable const* scalable_;
};

#define ORVANTA_EXTERN_PARAMETER_IMPL(T) extern template class ORVANTA_EXPORT ParameterImpl<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_PARAMETER_IMPL)
#undef ORVANTA_EXTERN_PARAMETER_IMPL

}  // namespace Orvanta
