#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/ObservableForwarding.h"
#include "orvanta/model/Observer.h"
#include "orvanta/model/detail/MetaDataSlot.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/Parameter.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// A keyframed parameter that shows the keyframes of another parameter, its source, through a
// layer of edits of its own, leaving the source untouched. The layer holds, by time:
//   - keyframes: where the source has a keyframe at that time the layer's replaces it,
//     elsewhere it is an added keyframe;
//   - removal markers: the source's keyframe at that time is hidden.
// Every query answers for that combined view. Time queries (first, previous, next) report
// only times where the combined view has a keyframe: they step past hidden source keyframes.
// A keyframe the source supplies is handed out as the source's own object (never change it).
//
// Edits change the layer only; each makes its checks first, refuses with `KeyFrameException`
// at the time concerned before any change, ignores the lead-in placement rules and reports
// one change. Setting a keyframe over a removal marker with the source's value there, or
// replacing a layer keyframe by the source's value, drops the layer's entry so the source's
// keyframe shows again. Lead-ins cannot be set, keyframes cannot be shifted, and the value
// between two keyframes is always the source's interpolater's for that time, with no snapping
// by a time scalar (the parameter has none).
//
// The parameter observes its source: a change of the source notifies this parameter's
// observers. The number of keyframes is cached and counted again after every change.
//
// Queries take the source's project read lock; edits take none (the caller holds the write
// lock). Written as a "DiffParameter" element with the attributes srcParam (the source's
// identifier in the run; the source itself is not written) and name, whose body is the layer:
// its keyframes and, for each removal marker, <RemovedKeyframe time="n/d" />, in time order
// inside "<Keyframes>", or nothing for an empty layer.
template <typename T>
class ORVANTA_EXPORT DiffParameter : public Parameter<T>,
                                     public Observer,
                                     public ObservableForwarding {
 public:
  // A parameter named `name` over `source` (which must not be null), with an empty layer.
  // `projectMutex` binds the name; the parameter itself is bound to the source's project.
  DiffParameter(std::weak_ptr<ThreadSafe const> projectMutex, std::string const& name,
                std::shared_ptr<Parameter<T> const> source);
  // Detaches from the source.
  ~DiffParameter() override;

  DiffParameter& operator=(DiffParameter const&) = delete;

  std::shared_ptr<Parameter<T> const> const& source() const { return source_; }
  // The entries of the layer, keyframes and removal markers alike. Takes the read lock.
  int numDiffKeyFrames() const;

  // Always throws `OrvantaException` "DiffParameter< A>::setKeyFrameInterpolater not
  // implemented".
  void setKeyFrameInterpolater(RationalTime time, std::shared_ptr<Interpolater<T>> interpolater);

  // ---- ParameterInterface
  std::string name() const override;
  // When the layer is empty, the source's range; otherwise from the earlier of the first
  // keyframe shown and the source's range start to the later of the last one shown and the
  // source's range end (the source's range alone when it has no keyframes). Throws
  // `KeyFrameException` at time 0 when nothing is shown.
  Range<RationalTime> keyFrameRange() const override;
  // Does nothing.
  void shiftKeyFrames(RationalTime offset) override;
  std::int32_t numKeyFrames() const override;
  std::shared_ptr<std::vector<RationalTime>> keyFrameTimes() const override;
  // A layer keyframe moves (its entry goes, uncovering a source keyframe at `from`); a source
  // keyframe is hidden at `from` and a clone of it is added at `to`.
  void moveKeyFrame(RationalTime from, RationalTime to) override;
  RationalTime previousKeyFrameTime(RationalTime time) const override;
  RationalTime nextKeyFrameTime(RationalTime time) const override;
  void receiveDispatcher(ParameterDispatcher& dispatcher) override;
  void receiveDispatcher(ConstParameterDispatcher& dispatcher) const override;
  // Nothing to complete.
  void setupSharedClone(std::shared_ptr<ParameterInterface> clone) const override;
  bool timesDiffer(RationalTime time0, RationalTime time1) const override;
  // Always throws `OrvantaException` "impossible switchThreadsafe call".
  void switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) override;
  // Does nothing: the parameter keeps no time scalar.
  void setScalable(Scalable const* scalable) override;
  // A copy with the same name, source and layer (its keyframes cloned, its markers kept), no
  // observers, attached to the source. Takes the read lock.
  DiffParameter* clone() const override;

  // ---- Parameter<T>
  // Refused where a keyframe is shown; over a removal marker, a value equal to the source's
  // there drops the marker (the keyframe given is not stored). A null keyframe throws
  // `OrvantaException`; a keyframe another parameter holds, or one of another project, is
  // refused as `Parameter::setKeyFrame` says.
  void setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) override;
  void setKeyFrame(RationalTime time, T const& value, RationalTime leadIn) override;
  // Refused where no keyframe is shown, and for a null keyframe, one another parameter holds
  // (the layer's keyframe at `time` itself excepted; the source's is the source's) or one of
  // another project, as `Parameter::replaceKeyFrame` says. Over a layer keyframe: answers it,
  // and stores `keyFrame` unless the source has a keyframe there with the same value (then the
  // entry goes). Over a source keyframe: answers a new keyframe with the source's time and value
  // and lead-in 0, and stores `keyFrame` (even with the source's value).
  std::shared_ptr<KeyFrame<T>> replaceKeyFrame(RationalTime time,
                                               std::shared_ptr<KeyFrame<T>> keyFrame) override;
  // `replaceKeyFrame` with a new keyframe of `value` and lead-in 0; answers the old value.
  T setKeyFrameValue(RationalTime time, T const& value) override;
  // Refused where no keyframe is shown. A layer keyframe is answered and its entry becomes a
  // removal marker over a source keyframe, or goes; a source keyframe is hidden by a marker
  // and answered as a new keyframe with its time and value and lead-in 0.
  std::shared_ptr<KeyFrame<T>> removeKeyFrame(RationalTime time) override;
  // Answers time 0 and changes nothing.
  RationalTime setKeyFrameLeadInLength(RationalTime time, RationalTime leadIn) override;
  T valueAtTime(RationalTime time) const override;
  // The source's.
  std::shared_ptr<Interpolater<T>> interpolaterAtTime(RationalTime time) const override;
  std::shared_ptr<KeyFrame<T>> keyFrameAtTime(RationalTime time) override;
  std::shared_ptr<KeyFrame<T> const> keyFrameAtTime(RationalTime time) const override;
  bool hasKeyFrameAtTime(RationalTime time) const override;
  bool hasKeyFrameInRange(Range<RationalTime> range) const override;
  RationalTime firstKeyFrameTime() const override;
  // The source's.
  std::shared_ptr<ParameterInterface> interpolaterParameter() const override;
  bool isWithinKeyFrame(RationalTime time) const override;

  // ---- SubProject: bound to the project the source had when this parameter was made.
  void generateMetaDataMap() const override;
  typename SubProject::MetaDataMap* metaDataPtr() const override;
  // Empty, under the read lock.
  std::string description() const override;

  // ---- Identified
  std::shared_ptr<Attribute<std::string> const> identAttribute() const override;
  std::shared_ptr<Attribute<std::string>> identAttribute() override;

  // ---- Observable, on the parameter's own subject (`ObservableForwarding`). `notify` marks
  // the count stale and notifies at once (through an open notification delay).
  void notify() const override;

  // ---- Observer: the source changed; the news is passed on at once (`notify`).
  void observerUpdate() override;

  void xmlName(XMLOptions& options) const override;
  void xmlAttributes(XMLOptions& options) const override;
  void xmlBody(XMLOptions& options, int indentation) const override;

 protected:
  // Takes no lock: `clone` holds the read lock around it.
  DiffParameter(DiffParameter const& other);

 private:
  // Empty entries are removal markers; the others hold their keyframes.
  using Layer = std::map<RationalTime, detail::KeyFrameHold<KeyFrame<T>>>;

  // The combined view without the read lock (the callers hold it).
  bool shows(RationalTime time) const;
  // The layer's nearest key strictly before / after `time`, or the sentinel.
  RationalTime layerPrevious(RationalTime time) const;
  RationalTime layerNext(RationalTime time) const;
  // A new keyframe holding the source's keyframe at `time` with lead-in 0.
  std::shared_ptr<KeyFrame<T>> copyOfSourceKeyFrame(RationalTime time) const;
  // Ends an edit: marks the count stale and reports one change
  // (`ObservableForwarding::reportChange`).
  void reportChange() const;

  std::shared_ptr<Parameter<T> const> source_;
  mutable detail::MetaDataSlot metaData_;
  std::shared_ptr<Attribute<std::string>> identAttribute_;
  Layer layer_;
  // Refreshed by readers under the read lock, so kept in atomics.
  mutable std::atomic<bool> numKeyFramesDirty_{true};
  mutable std::atomic<std::int32_t> numKeyFramesCache_{0};
};

#define ORVANTA_EXTERN_DIFF_PARAMETER(T) extern template class ORVANTA_EXPORT DiffParameter<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_DIFF_VALUE_TYPES, ORVANTA_EXTERN_DIFF_PARAMETER)
#undef ORVANTA_EXTERN_DIFF_PARAMETER

}  // namespace Orvanta
