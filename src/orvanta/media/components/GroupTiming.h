#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

class GroupMediaState;
class MediaState;

// The timing a group keeps of its own, in doubles, kept apart from what it does with its mixer:
// a whole-unit track range (the media's stored range), a media range (the part of the
// children's timeline it shows, (0, track duration) at first), a scalar (1 at first) and the
// trim-start amount, how far its start has been trimmed into the children's timeline (the media
// start always equals it). Its exact views are fixed answers: media range (1, 1), scalar 1,
// limits the smallest and largest 64-bit values, and an exact stretch that does nothing.
// Parameters are timed from the trim-start amount: parameter time is parametric time plus that
// amount, whatever the parameter. Its effects see its own time shifted by its media start.
//
// Each edit reports once through `timingChanged`, and a refused edit throws before anything
// changes. `VisualMedia` is a virtual base here and in `AbstractUnifiedMedia`, so this class
// supplies the timing beside it.
class ORVANTA_EXPORT GroupTiming : public virtual VisualMedia {
 public:
  ~GroupTiming() override;

  // ---- Timing previews, read-locked; the move and trims throw as `MediaUtil`'s previews.

  Range<OrvTime> trackRangeWithMove(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const override;
  // The range `stretch(scalar)` would give; refuses what `stretch` refuses.
  Range<OrvTime> trackRangeWithStretch(double scalar) const override;

  // ---- Timing

  // Read-locked.
  Range<double> mediaRange() const override;
  Range<OrvTime> trackRange() const override;
  double scalar() const override;
  // The smallest positive normal double and the largest double.
  double minMediaStart() const override;
  double maxMediaEnd() const override;
  // With D the track duration and s the scalar: R(D / s × scalar) × s / D, R rounding halves
  // up, so that the unscaled duration D / s times the result is a whole number. Not locked.
  double findScalar(double scalar) const override;
  // The smallest `OrvTime`: no limit.
  OrvTime trimEndLimit() const override;
  OrvTime trimStartLimit() const override;
  // Whether the trim leaves a duration above 0 (and a range whose end is a 64-bit time).
  bool validTrimStart(OrvTime offset) const override;
  bool validTrimEnd(OrvTime offset) const override;

  // The fixed exact views: (1, 1), the smallest and the largest 64-bit value, (1, 1), 1, 1.
  Range<SafeRational> rationalMediaRange() const override;
  SafeRational minRationalMediaStart() const override;
  SafeRational maxRationalMediaEnd() const override;
  Range<OrvTime> trackRangeWithRationalStretch(SafeRational scalar) const override;
  // The state's track range (the current one for an empty state), refused as `restoreState`
  // refuses a state that is not empty.
  Range<OrvTime> trackRangeWithState(std::shared_ptr<MediaState const> const& state) const override;
  SafeRational findRationalScalar(SafeRational scalar) const override;
  SafeRational rationalScalar() const override;

  // Empty.
  std::shared_ptr<MediaState> defaultState() const override;
  // The media range.
  Range<double> visualMediaRange() const override;

  // ---- Time conversion: the group's level of the chain from global time (its own time runs
  //      from its track start, as `Media` says)

  // t − track start + the media start truncated to whole units: the time of the group's
  // effects. Read-locked.
  SafeRational parentTimeToEffectTime(SafeRational t) const override;
  // Parametric time + trim-start amount, for every parameter alike; and back.
  using Parametric::fromParameterTime;
  using Parametric::toParameterTime;
  RationalTime toParameterTime(ParameterPointer const& parameter, SafeRational time) const override;
  SafeRational fromParameterTime(ParameterPointer const& parameter,
                                 RationalTime time) const override;

 protected:
  // A group's timing on `trackRange`, stored as the group's track range.
  explicit GroupTiming(Range<OrvTime> const& trackRange);
  GroupTiming(GroupTiming const& other);
  GroupTiming& operator=(GroupTiming const&) = delete;

  // ---- Changes of place and timing (see `Media`: the track and the editors make them)

  // Puts back the trim-start amount, the media range, the track range and the scalar of a
  // `GroupMediaState`, so that undoing a stretch gives the group back as it was. Throws, before
  // any change, `OrvantaException` "Cannot restore state with non-GroupMediaState MediaState"
  // for an empty state or one of another kind, `ValueException<RationalTime const>`
  // "restored trimStartAmount is inconsistent with restored ranges" carrying the amount when
  // the state's media start is not that amount, and, as the constructor refuses them,
  // `ValueException<OrvTime>` "invalid media duration" for a negative track duration and
  // `ValueException<Range<OrvTime>>` "invalid media range" for a track range whose end is no
  // 64-bit time.
  void restoreState(std::shared_ptr<MediaState> const& state) override;
  // The track start moves by `offset`; throws as `MediaUtil::movedRange`.
  void move(OrvTime offset) override;
  // Track range (start + offset, duration − offset), media range (start + offset, duration −
  // offset), trim-start amount + offset. Throws `OrvantaException` "invalid trimStart" unless
  // `validTrimStart(offset)`.
  void trimStart(OrvTime offset) override;
  // Track and media duration − offset. Throws `OrvantaException` "invalid trimEnd" unless
  // `validTrimEnd(offset)`.
  void trimEnd(OrvTime offset) override;
  // Sets the track start; checks nothing.
  void setTrackStart(OrvTime start) override;
  // The track duration becomes R(D / s × findScalar(scalar)) (the track start and the media
  // range stay) and the scalar findScalar(scalar), exactly 1 when `scalar` is exactly 1;
  // returns the new scalar. Throws `ValueException<double>` "invalid duration after media
  // stretch (<=0)" carrying `scalar` unless that duration is a number in (0, largest
  // `OrvTime`].
  double stretch(double scalar) override;
  // Changes nothing; returns 1.
  SafeRational rationalStretch(SafeRational scalar) override;

  // Reports one change of the group.
  virtual void timingChanged() const = 0;

  // For the group's snapshot and XML; no lock.
  Range<double> const& storedMediaRange() const { return mediaRange_; }
  double storedScalar() const { return scalar_; }
  RationalTime const& trimStartAmount() const { return trimStartAmount_; }

 private:
  // The track duration `stretch(scalar)` gives, or its refusal.
  OrvTime stretchedDuration(double scalar) const;
  // `state` as the group state `restoreState` takes, or its refusal (see there).
  static GroupMediaState const& restorable(std::shared_ptr<MediaState const> const& state);

  Range<double> mediaRange_;
  RationalTime trimStartAmount_;
  double scalar_ = 1.0;
};

}  // namespace Orvanta
