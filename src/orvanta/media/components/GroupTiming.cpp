#include "orvanta/media/components/GroupTiming.h"

#include <cmath>
#include <limits>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/SaturatedTime.h"
#include "orvanta/media/components/GroupMediaState.h"
#include "orvanta/media/core/MediaUtil.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/media/core/detail/TrimArithmetic.h"
#include "orvanta/model/ProjectReadLock.h"

namespace Orvanta {

namespace {

// x rounded to a whole number in doubles: down when its fraction (with x's sign) is below
// one half, else up. Every negative x goes down.
double roundHalfUpToWhole(double x) {
  return std::fmod(x, 1.0) < 0.5 ? std::floor(x) : std::ceil(x);
}

}  // namespace

GroupTiming::GroupTiming(Range<OrvTime> const& trackRange)
    : mediaRange_(0.0, static_cast<double>(trackRange.duration)), trimStartAmount_(0) {
  setStoredTrackRange(trackRange);
}

GroupTiming::GroupTiming(GroupTiming const& other)
    : Media(other),
      VisualMedia(other),
      mediaRange_(other.mediaRange_),
      trimStartAmount_(other.trimStartAmount_),
      scalar_(other.scalar_) {}

GroupTiming::~GroupTiming() = default;

// ---- Timing previews

Range<OrvTime> GroupTiming::trackRangeWithMove(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::movedRange(storedTrackRange(), offset);
}

Range<OrvTime> GroupTiming::trackRangeWithTrimStart(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::trimmedStartRange(storedTrackRange(), offset);
}

Range<OrvTime> GroupTiming::trackRangeWithTrimEnd(OrvTime offset) const {
  ProjectReadLock lock(projectMutex());
  return MediaUtil::trimmedEndRange(storedTrackRange(), offset);
}

Range<OrvTime> GroupTiming::trackRangeWithStretch(double scalar) const {
  ProjectReadLock lock(projectMutex());
  return Range<OrvTime>(storedTrackRange().start, stretchedDuration(scalar));
}

// ---- Timing

Range<double> GroupTiming::mediaRange() const {
  ProjectReadLock lock(projectMutex());
  return mediaRange_;
}

Range<OrvTime> GroupTiming::trackRange() const {
  ProjectReadLock lock(projectMutex());
  return storedTrackRange();
}

double GroupTiming::scalar() const {
  ProjectReadLock lock(projectMutex());
  return scalar_;
}

double GroupTiming::minMediaStart() const {
  return std::numeric_limits<double>::min();
}

double GroupTiming::maxMediaEnd() const {
  return std::numeric_limits<double>::max();
}

double GroupTiming::findScalar(double scalar) const {
  auto const duration = static_cast<double>(storedTrackRange().duration);
  double const whole = roundHalfUpToWhole(duration / scalar_ * scalar);
  return whole * scalar_ / duration;
}

OrvTime GroupTiming::trimEndLimit() const {
  return std::numeric_limits<OrvTime>::min();
}

OrvTime GroupTiming::trimStartLimit() const {
  return std::numeric_limits<OrvTime>::min();
}

bool GroupTiming::validTrimStart(OrvTime offset) const {
  std::optional<Range<OrvTime>> const range =
      detail::trimmedStartTrackRange(storedTrackRange(), offset);
  return range && range->duration > 0;
}

bool GroupTiming::validTrimEnd(OrvTime offset) const {
  std::optional<Range<OrvTime>> const range =
      detail::trimmedEndTrackRange(storedTrackRange(), offset);
  return range && range->duration > 0;
}

Range<SafeRational> GroupTiming::rationalMediaRange() const {
  return Range<SafeRational>(SafeRational(1), SafeRational(1));
}

SafeRational GroupTiming::minRationalMediaStart() const {
  return SafeRational(std::numeric_limits<OrvTime>::min());
}

SafeRational GroupTiming::maxRationalMediaEnd() const {
  return SafeRational(std::numeric_limits<OrvTime>::max());
}

Range<OrvTime> GroupTiming::trackRangeWithRationalStretch(SafeRational /*scalar*/) const {
  return Range<OrvTime>(1, 1);
}

SafeRational GroupTiming::findRationalScalar(SafeRational /*scalar*/) const {
  return SafeRational(1);
}

SafeRational GroupTiming::rationalScalar() const {
  return SafeRational(1);
}

std::shared_ptr<MediaState> GroupTiming::defaultState() const {
  return nullptr;
}

Range<OrvTime> GroupTiming::trackRangeWithState(
    std::shared_ptr<MediaState const> const& state) const {
  return state == nullptr ? trackRange() : restorable(state).trackRange();
}

GroupMediaState const& GroupTiming::restorable(std::shared_ptr<MediaState const> const& state) {
  // A state of another kind would be read as something it is not: refused like an empty one.
  auto const* const groupState = dynamic_cast<GroupMediaState const*>(state.get());
  if (groupState == nullptr) {
    throw OrvantaException("Cannot restore state with non-GroupMediaState MediaState");
  }
  RationalTime const amount = groupState->trimStartAmount();
  if (groupState->doubleMediaRange().start != RationalUtil::toDouble(amount.asRational())) {
    throw ValueException<RationalTime const>(
        "restored trimStartAmount is inconsistent with restored ranges", amount);
  }
  detail::requireMediaRange(groupState->trackRange());
  return *groupState;
}

void GroupTiming::restoreState(std::shared_ptr<MediaState> const& state) {
  GroupMediaState const& groupState = restorable(state);
  trimStartAmount_ = groupState.trimStartAmount();
  mediaRange_ = groupState.doubleMediaRange();
  setStoredTrackRange(groupState.trackRange());
  scalar_ = groupState.doubleScalar();
  timingChanged();
}

// ---- Edits

void GroupTiming::move(OrvTime offset) {
  setStoredTrackRange(MediaUtil::movedRange(storedTrackRange(), offset));
  timingChanged();
}

void GroupTiming::trimStart(OrvTime offset) {
  if (!validTrimStart(offset)) {
    throw OrvantaException("invalid trimStart");
  }
  RationalTime const amount = trimStartAmount_ + RationalTime(offset);
  setStoredTrackRange(*detail::trimmedStartTrackRange(storedTrackRange(), offset));
  auto const shift = static_cast<double>(offset);
  mediaRange_ = Range<double>(mediaRange_.start + shift, mediaRange_.duration - shift);
  trimStartAmount_ = amount;
  timingChanged();
}

void GroupTiming::trimEnd(OrvTime offset) {
  if (!validTrimEnd(offset)) {
    throw OrvantaException("invalid trimEnd");
  }
  setStoredTrackRange(*detail::trimmedEndTrackRange(storedTrackRange(), offset));
  mediaRange_.duration -= static_cast<double>(offset);
  timingChanged();
}

void GroupTiming::setTrackStart(OrvTime start) {
  setStoredTrackRange(Range<OrvTime>(start, storedTrackRange().duration));
  timingChanged();
}

OrvTime GroupTiming::stretchedDuration(double scalar) const {
  auto const unscaled = static_cast<double>(storedTrackRange().duration) / scalar_;
  double const duration = roundHalfUpToWhole(unscaled * findScalar(scalar));
  // A duration of 0 (or a track duration of 0, which leaves no number) or one beyond the
  // 64-bit range gives no track range.
  constexpr auto kLargest = static_cast<double>(std::numeric_limits<OrvTime>::max());
  if (!(duration > 0.0 && duration < kLargest)) {
    throw ValueException<double>("invalid duration after media stretch (<=0)", scalar);
  }
  return detail::saturatedTime(duration);
}

double GroupTiming::stretch(double scalar) {
  double const found = findScalar(scalar);
  OrvTime const duration = stretchedDuration(scalar);
  setStoredTrackRange(Range<OrvTime>(storedTrackRange().start, duration));
  scalar_ = scalar == 1.0 ? 1.0 : found;
  timingChanged();
  return scalar_;
}

SafeRational GroupTiming::rationalStretch(SafeRational /*scalar*/) {
  return SafeRational(1);
}

SafeRational GroupTiming::parentTimeToEffectTime(SafeRational t) const {
  ProjectReadLock lock(projectMutex());
  return t - SafeRational(storedTrackRange().start) +
         SafeRational(detail::saturatedTime(mediaRange_.start));
}

RationalTime GroupTiming::toParameterTime(ParameterPointer const& /*parameter*/,
                                          SafeRational time) const {
  return RationalTime(time) + trimStartAmount_;
}

SafeRational GroupTiming::fromParameterTime(ParameterPointer const& /*parameter*/,
                                            RationalTime time) const {
  return (time - trimStartAmount_).asRational();
}

Range<double> GroupTiming::visualMediaRange() const {
  return mediaRange();
}

}  // namespace Orvanta
