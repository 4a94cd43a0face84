/*
 * Answers timing questions for a media made of two halves by asking both and combining the
 * replies. Track ranges, current or hypothetical, are intersected through one helper, and start,
 * end and duration are read off that result. The scalar is averaged, a trim must suit both halves,
 * and a source match in one half is enough. Previewing a state is stricter than the other range
 * questions, since it throws when the halves' restored ranges disagree. The media range is a fixed
 * 0 to 1, whatever the halves hold.
 */
#include "orvanta/media/components/TimingAcrossHalves.h"

#include <algorithm>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/components/UMediaState.h"
#include "orvanta/media/core/detail/MediaLength.h"
#include "orvanta/media/core/detail/MediaNesting.h"

namespace Orvanta {

namespace {

// The intersection of the two halves' answers to one track-range question, the visual half
// asked first. An answer that ends past the largest time (the halves placed there) is given as
// it is, the audio half's first, so that a track refuses it: their intersection would wrap.
template <typename Question>
Range<OrvTime> intersectionOf(AudioMedia const& audio, VisualMedia const& visual,
                              Question const& question) {
  Range<OrvTime> const visualRange = question(static_cast<Media const&>(visual));
  Range<OrvTime> const audioRange = question(static_cast<Media const&>(audio));
  for (Range<OrvTime> const& range : {audioRange, visualRange}) {
    if (!detail::endFits(range)) {
      return range;
    }
  }
  // A visual range of 10 to 30 and an audio range of 15 to 35 give 15 to 30, the part where both
  // halves are present.
  return audioRange.intersection(visualRange);
}

// The range `half` takes from `part`, refused as the half's restore refuses it, and as a media
// constructor refuses a length.
Range<OrvTime> halfRangeWithState(Media const& half,
                                  std::shared_ptr<MediaState const> const& part) {
  // Must come before the half is asked: this class's own `trackRangeWithState` reads a null state
  // as "the current range", whereas a missing part inside a unified state is an error.
  if (part == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
  Range<OrvTime> const range = half.trackRangeWithState(part);
  // Checked before the caller compares or intersects the ranges, so an unacceptable one is
  // reported as such and not as a mismatch between the halves.
  detail::requireMediaRange(range);
  return range;
}

}  // namespace

TimingAcrossHalves::TimingAcrossHalves() = default;

TimingAcrossHalves::TimingAcrossHalves(TimingAcrossHalves const& other)
    : Media(other), UnifiedMediaHalves(other) {}

TimingAcrossHalves::~TimingAcrossHalves() = default;

Range<OrvTime> TimingAcrossHalves::trackRange() const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(),
                        [](Media const& half) { return half.trackRange(); });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithMove(OrvTime offset) const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(),
                        [offset](Media const& half) { return half.trackRangeWithMove(offset); });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithTrimStart(OrvTime offset) const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(), [offset](Media const& half) {
    return half.trackRangeWithTrimStart(offset);
  });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithTrimEnd(OrvTime offset) const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(),
                        [offset](Media const& half) { return half.trackRangeWithTrimEnd(offset); });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithRationalStretch(SafeRational scalar) const {
  return intersectionOf(
      forwardedAudioMedia(), forwardedVisualMedia(),
      [&scalar](Media const& half) { return half.trackRangeWithRationalStretch(scalar); });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithStretch(double scalar) const {
  // Converted once, so both halves receive the identical rational scalar and the double and
  // rational forms share one path.
  return trackRangeWithRationalStretch(RationalUtil::fromDoubleApprox(scalar));
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithTrackStart(OrvTime start) const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(), [start](Media const& half) {
    return half.trackRangeWithTrackStart(start);
  });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithState(
    std::shared_ptr<MediaState const> const& state) const {
  // A null state is no error at this level: it previews no change and yields the present range.
  if (state == nullptr) {
    return trackRange();
  }
  // The cast gives null for a state of another kind, which holds no separate parts for the two
  // halves and is refused.
  auto const unified = std::dynamic_pointer_cast<UMediaState const>(state);
  if (unified == nullptr) {
    throw OrvantaException("Cannot restore state with non-UMediaState MediaState");
  }
  Range<OrvTime> const audio = halfRangeWithState(forwardedAudioMedia(), unified->audioState());
  Range<OrvTime> const visual = halfRangeWithState(forwardedVisualMedia(), unified->visualState());
  // Halves bound into one media are as long as each other; a track has placed them together.
  if (audio.duration != visual.duration ||
      (audio.start != visual.start && detail::liesOnTrack(*this))) {
    throw OrvantaException("the halves of a unified media must share one track range");
  }
  return audio.intersection(visual);
}

OrvTime TimingAcrossHalves::startTime() const {
  // Asks both halves again on each call, as do `endTime` and `duration`. A caller that needs
  // values belonging together should take `trackRange` once.
  return trackRange().start;
}

OrvTime TimingAcrossHalves::endTime() const {
  return trackRange().end();
}

OrvTime TimingAcrossHalves::duration() const {
  return trackRange().duration;
}

Range<double> TimingAcrossHalves::mediaRange() const {
  // The same bounds are repeated in the rational form and in the min and max methods below, so a
  // change to one has to be made in all of them.
  return Range<double>(0.0, 1.0);
}

Range<SafeRational> TimingAcrossHalves::rationalMediaRange() const {
  return Range<SafeRational>(SafeRational(0), SafeRational(1));
}

double TimingAcrossHalves::minMediaStart() const {
  return 0.0;
}

double TimingAcrossHalves::maxMediaEnd() const {
  return 1.0;
}

SafeRational TimingAcrossHalves::minRationalMediaStart() const {
  return SafeRational(0);
}

SafeRational TimingAcrossHalves::maxRationalMediaEnd() const {
  return SafeRational(1);
}

SafeRational TimingAcrossHalves::rationalScalar() const {
  // The mean of the halves' scalars: 1 and 2 give 3/2, a value neither half has. When both agree,
  // the result is their common scalar.
  return (forwardedAudioMedia().rationalScalar() + forwardedVisualMedia().rationalScalar()) /
         SafeRational(2);
}

double TimingAcrossHalves::scalar() const {
  return RationalUtil::toDouble(rationalScalar());
}

SafeRational TimingAcrossHalves::findRationalScalar(SafeRational scalar) const {
  SafeRational const visual = forwardedVisualMedia().findRationalScalar(scalar);
  SafeRational const audio = forwardedAudioMedia().findRationalScalar(scalar);
  // Zero stands for "no common scalar". Answers of 2 and 2 give 2, while 2 and 3/2 give 0, because
  // one stretch has to fit both halves exactly.
  return audio == visual ? audio : SafeRational(0);
}

double TimingAcrossHalves::findScalar(double scalar) const {
  return RationalUtil::toDouble(findRationalScalar(RationalUtil::fromDoubleApprox(scalar)));
}

OrvTime TimingAcrossHalves::trimStartLimit() const {
  return std::max(forwardedAudioMedia().trimStartLimit(), forwardedVisualMedia().trimStartLimit());
}

OrvTime TimingAcrossHalves::trimEndLimit() const {
  return std::max(forwardedAudioMedia().trimEndLimit(), forwardedVisualMedia().trimEndLimit());
}

bool TimingAcrossHalves::validTrimStart(OrvTime offset) const {
  // A trim applies to both halves, so one refusal is enough; the visual half is not asked once the
  // audio half has refused.
  return forwardedAudioMedia().validTrimStart(offset) &&
         forwardedVisualMedia().validTrimStart(offset);
}

bool TimingAcrossHalves::validTrimEnd(OrvTime offset) const {
  return forwardedAudioMedia().validTrimEnd(offset) && forwardedVisualMedia().validTrimEnd(offset);
}

bool TimingAcrossHalves::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  // One matching half suffices, so a unified media can count as an instance of two different
  // sources, one for its sound and one for its picture.
  return forwardedAudioMedia().isInstanceOf(source) || forwardedVisualMedia().isInstanceOf(source);
}

}  // namespace Orvanta
