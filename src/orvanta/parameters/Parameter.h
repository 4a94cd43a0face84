#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/model/Identified.h"
#include "orvanta/parameters/Interpolater.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/ParameterIterator.h"
#include "orvanta/parameters/detail/ValueTypes.h"

namespace Orvanta {

// The typed face of a keyframed parameter of values of type T: it stores keyframes by time,
// at most one per time, and yields a value at any time. It states the lead-in placement
// rules and implements the checks built on the others; `ParameterImpl<T>` implements the rest.
//
// Lead-in placement: a keyframe at time k with lead-in length L reserves the open interval
// (k - L, k). A new keyframe may stand neither on a keyframe nor inside the lead-in of the
// next keyframe, and its own lead-in may not reach back before the previous keyframe (it may
// end exactly on it).
//
// Queries take the project's read lock; edits take no lock (the caller holds the write lock),
// end with exactly one notification when they succeed, and when refused throw
// `KeyFrameException` with the time concerned before changing anything.
template <typename T>
class ORVANTA_EXPORT Parameter : public ParameterInterface,
                                 public Identified,
                                 public std::enable_shared_from_this<Parameter<T>> {
 public:
  using Iterator = ParameterIterator<T>;

  ~Parameter() override;

  // Stores `keyFrame` itself (not a copy) under its time. A keyframe is stored by one parameter
  // at a time, in one project: one that another parameter holds is refused at its time, and one
  // not bound to this parameter's live project throws `OrvantaException` "keyframe doesn't
  // belong to project" (`detail::requireStorable`); take a copy of such a keyframe's time, value,
  // lead-in and own interpolater instead. Also refused at its time when `canSetKeyFrame` refuses
  // its time and lead-in, or when its value is an empty interpolater; a null keyframe throws
  // `OrvantaException`.
  virtual void setKeyFrame(std::shared_ptr<KeyFrame<T>> keyFrame) = 0;
  // Stores a new keyframe without own interpolater. Refused at `time` as `canSetKeyFrame`
  // says, and for an empty interpolater value; a double value that is a NaN or an infinity
  // throws `OrvantaException`.
  virtual void setKeyFrame(RationalTime time, T const& value, RationalTime leadIn) = 0;
  // Stores `keyFrame` at `time` in place of the keyframe there, sets its time to `time` and
  // returns the replaced keyframe. Refused at `time` when no keyframe stands there, when
  // `keyFrame` is null, held by another parameter (the keyframe at `time` itself may be given)
  // or holds an empty interpolater value, or when its lead-in does not fit after the previous
  // keyframe; one not bound to this parameter's live project is refused as `setKeyFrame` says.
  virtual std::shared_ptr<KeyFrame<T>> replaceKeyFrame(RationalTime time,
                                                       std::shared_ptr<KeyFrame<T>> keyFrame) = 0;
  // Sets the value of the keyframe at `time`, in place (every holder of the keyframe sees
  // it), and returns the previous value. Refused at `time` when no keyframe stands there or
  // the value is an empty interpolater; a double value that is a NaN or an infinity throws
  // `OrvantaException`.
  virtual T setKeyFrameValue(RationalTime time, T const& value) = 0;
  // Takes the keyframe at `time` out and returns it unchanged; refused when there is none.
  virtual std::shared_ptr<KeyFrame<T>> removeKeyFrame(RationalTime time) = 0;
  // Sets the lead-in of the keyframe at `time` and returns the previous one. Refused at
  // `time` when no keyframe stands there or the lead-in does not fit.
  virtual RationalTime setKeyFrameLeadInLength(RationalTime time, RationalTime leadIn) = 0;

  // The value at `time`: the first keyframe's value at and before it, the last one's at and
  // after it, a keyframe's own value at its time, and between two keyframes the blend of
  // their values by the later keyframe's own interpolater or else `interpolaterAtTime`.
  // With a scalable owner, a time less than one scaled unit before the next keyframe
  // ((next - time) * rationalScalar < 1, exactly) gives the next keyframe's value. Throws
  // `KeyFrameException` at time 0 when there is no keyframe.
  virtual T valueAtTime(RationalTime time) const = 0;
  // The interpolater for the interval holding `time` when its closing keyframe has none.
  virtual std::shared_ptr<Interpolater<T>> interpolaterAtTime(RationalTime time) const = 0;

  // The stored keyframe at `time` itself; refused at `time` when there is none.
  virtual std::shared_ptr<KeyFrame<T>> keyFrameAtTime(RationalTime time) = 0;
  virtual std::shared_ptr<KeyFrame<T> const> keyFrameAtTime(RationalTime time) const = 0;
  virtual bool hasKeyFrameAtTime(RationalTime time) const = 0;
  // Whether a keyframe stands in [range.start, range.start + range.duration], both ends
  // included.
  virtual bool hasKeyFrameInRange(Range<RationalTime> range) const = 0;
  // The smallest keyframe time; RationalTime(INT64_MAX, 1) when there is none.
  virtual RationalTime firstKeyFrameTime() const = 0;
  // The parameter that chooses the interpolater by time; empty for step parameters.
  virtual std::shared_ptr<ParameterInterface> interpolaterParameter() const = 0;

  // Whether a keyframe stands at `time` or `time` lies inside the next keyframe's lead-in
  // (a time exactly at its start is not inside).
  virtual bool isWithinKeyFrame(RationalTime time) const = 0;
  // Whether a lead-in of `leadIn` ending at `time` does not reach before the previous
  // keyframe.
  virtual bool leadInFits(RationalTime time, RationalTime leadIn) const;
  // Whether a keyframe with the lead-in `leadIn` may be set at `time`: not within a keyframe
  // and with its lead-in fitting.
  virtual bool canSetKeyFrame(RationalTime time, RationalTime leadIn) const;

  Parameter* clone() const override = 0;

  // Iteration over (time, value) entries in ascending time, holding the project's read lock
  // while an iterator lives.
  Iterator begin() const;
  Iterator end() const;

 protected:
  // Bound to `projectMutex`.
  explicit Parameter(std::weak_ptr<ThreadSafe const> projectMutex);
  // Copies the metadata base; the copy's self-reference is empty until a shared pointer owns
  // it.
  Parameter(Parameter const& other);
  Parameter& operator=(Parameter const&) = delete;
};

#define ORVANTA_EXTERN_PARAMETER(T) extern template class ORVANTA_EXPORT Parameter<T>;
ORVANTA_EXTERN_INSTANCES(ORVANTA_PARAMETER_VALUE_TYPES, ORVANTA_EXTERN_PARAMETER)
#undef ORVANTA_EXTERN_PARAMETER

}  // namespace Orvanta
