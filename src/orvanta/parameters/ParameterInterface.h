#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/Observable.h"
#include "orvanta/model/SubProject.h"
#include "orvanta/model/ThreadSafe.h"

namespace Orvanta {

class ConstParameterDispatcher;
class ParameterDispatcher;
class Scalable;

// The untyped face of a keyframed parameter, through which model objects, commands and the
// host list, move, shift and compare parameters without knowing their value type. The typed
// operations are those of `Parameter<T>`.
//
// Queries take a read lock on the owning project's lock for their duration (and throw
// `DanglingWeakPtrException<ThreadSafe const>` when the project is gone). Edits take no lock:
// they run under the project's write lock, held by the caller. Each successful edit ends with
// exactly one notification of the parameter's observers; a refused edit throws
// `KeyFrameException` with the time concerned and changes and notifies nothing.
//
// `Observable` is a virtual base, so that a parameter supplies it through
// `ObservableForwarding`.
class ORVANTA_EXPORT ParameterInterface : public SubProject,
                                          public Cloneable,
                                          public virtual Observable {
 public:
  ~ParameterInterface() override;

  // The parameter's name, the value of its ident attribute.
  virtual std::string name() const = 0;

  // From the first keyframe's time to the last one's (duration 0 for one keyframe). Throws
  // `KeyFrameException` at time 0 when there is no keyframe.
  virtual Range<RationalTime> keyFrameRange() const = 0;

  // Moves every keyframe by `offset` in one edit: the keyframes are replaced by new ones at
  // their times plus the offset, with their values, lead-in 0 and no own interpolater or
  // metadata. If a new keyframe is refused, the old keyframes are put back as they were and
  // the refusal is thrown.
  virtual void shiftKeyFrames(RationalTime offset) = 0;

  virtual std::int32_t numKeyFrames() const = 0;
  // Every keyframe time, ascending, in a new vector that the caller owns.
  virtual std::shared_ptr<std::vector<RationalTime>> keyFrameTimes() const = 0;

  // Moves the keyframe at `from` (the same object) to `to`. Refused with `from` when no
  // keyframe stands there; with `to` when a keyframe stands at `to`, when `to` lies in the
  // lead-in of the next keyframe, or when the moved keyframe's lead-in would reach back
  // before the previous keyframe (the moving keyframe is not its own neighbour).
  virtual void moveKeyFrame(RationalTime from, RationalTime to) = 0;

  // The greatest keyframe time before `time`; RationalTime(INT64_MIN, 1) when there is none.
  virtual RationalTime previousKeyFrameTime(RationalTime time) const = 0;
  // The smallest keyframe time after `time`; RationalTime(INT64_MAX, 1) when there is none.
  virtual RationalTime nextKeyFrameTime(RationalTime time) const = 0;

  // Calls the dispatcher's operation for the parameter's value type with a shared pointer to
  // this parameter, which must be owned by a shared pointer.
  virtual void receiveDispatcher(ParameterDispatcher& dispatcher) = 0;
  virtual void receiveDispatcher(ConstParameterDispatcher& dispatcher) const = 0;

  // Completes a clone once its owner wrapped it; parameters have nothing to complete.
  virtual void setupSharedClone(std::shared_ptr<ParameterInterface> clone) const = 0;

  // Whether the values at the two times differ by the value type's equality.
  virtual bool timesDiffer(RationalTime time0, RationalTime time1) const = 0;

  // Binds the parameter to another project's lock with all it holds: its name, its metadata and
  // the keyframes it stores, with theirs.
  virtual void switchThreadsafe(std::weak_ptr<ThreadSafe const> projectMutex) = 0;

  // The owner whose time scalar the value at a time consults; null for none. Not owned: an
  // owner that dies before its parameters clears it.
  virtual void setScalable(Scalable const* scalable) = 0;

  ParameterInterface* clone() const override = 0;

 protected:
  // Bound to `projectMutex`: the project whose read lock the queries take.
  explicit ParameterInterface(std::weak_ptr<ThreadSafe const> projectMutex);
  ParameterInterface(ParameterInterface const& other);
  ParameterInterface& operator=(ParameterInterface const&) = delete;
};

}  // namespace Orvanta
