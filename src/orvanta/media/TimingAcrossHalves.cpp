/*
 * Answers the timing questions of a media made of an audio half and a visual half by asking both
 * and merging the replies. Track ranges are intersected, trim limits take the larger value, a trim
 * must be valid for both, and the scalar is the mean of the two. The media range does not come
 * from the halves: it is fixed at 0 to 1. The double versions of the scalar questions convert and
 * go through the rational ones.
 */
#include "orvanta/media/TimingAcrossHalves.h"

#include <algorithm>

#include "orvanta/foundation/RationalUtil.h"

namespace Orvanta {

namespace {

// The intersection of the two halves' answers to one track-range question, the visual half
// asked first.
template <typename Question>
Range<OrvTime> intersectionOf(AudioMedia const& audio, VisualMedia const& visual,
                              Question const& question) {
  // Both halves are passed as Media, so one question serves either type. A visual range of 0 to 10
  // and an audio range of 4 to 12 give 4 to 10.
  Range<OrvTime> const visualRange = question(static_cast<Media const&>(visual));
  Range<OrvTime> const audioRange = question(static_cast<Media const&>(audio));
  return audioRange.intersection(visualRange);
}

}  // namespace

TimingAcrossHalves::TimingAcrossHalves() = default;

// A hand-written copy constructor default-constructs any base it leaves out, so Media(other) has
// to be named for that base to be copied.
TimingAcrossHalves::TimingAcrossHalves(TimingAcrossHalves const& other)
    : Media(other), UnifiedMediaHalves(other) {}

TimingAcrossHalves::~TimingAcrossHalves() = default;

Range<OrvTime> TimingAcrossHalves::trackRange() const {
  return intersectionOf(forwardedAudioMedia(), forwardedVisualMedia(),
                        [](Media const& half) { return half.trackRange(); });
}

// The offset goes to each half first and the results are intersected afterwards; the other what-if
// questions below follow the same order.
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

// Each half is stretched by its own rules before the intersection, so the result need not equal
// the current intersection stretched. Capturing scalar by reference is enough, as the question is
// asked before this returns.
Range<OrvTime> TimingAcrossHalves::trackRangeWithRationalStretch(SafeRational scalar) const {
  return intersectionOf(
      forwardedAudioMedia(), forwardedVisualMedia(),
      [&scalar](Media const& half) { return half.trackRangeWithRationalStretch(scalar); });
}

Range<OrvTime> TimingAcrossHalves::trackRangeWithStretch(double scalar) const {
  return trackRangeWithRationalStretch(RationalUtil::fromDoubleApprox(scalar));
}

// This, endTime and duration each ask both halves afresh; a single trackRange call yields all
// three from one pass.
OrvTime TimingAcrossHalves::startTime() const {
  return trackRange().start;
}

OrvTime TimingAcrossHalves::endTime() const {
  return trackRange().end();
}

OrvTime TimingAcrossHalves::duration() const {
  return trackRange().duration;
}

// The whole media counts as one unit, whatever the halves show. The limits below are the same 0
// and 1, so the range fills them exactly.
Range<double> TimingAcrossHalves::mediaRange() const {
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

// Halves at 1 and 2 give 3/2; halves that agree give their common scalar.
SafeRational TimingAcrossHalves::rationalScalar() const {
  return (forwardedAudioMedia().rationalScalar() + forwardedVisualMedia().rationalScalar()) /
         SafeRational(2);
}

double TimingAcrossHalves::scalar() const {
  return RationalUtil::toDouble(rationalScalar());
}

// Both halves must find exactly the same scalar, otherwise the answer is 0. If the visual half
// finds 2 and the audio half 3/2, there is no common scalar and 0 is returned.
SafeRational TimingAcrossHalves::findRationalScalar(SafeRational scalar) const {
  SafeRational const visual = forwardedVisualMedia().findRationalScalar(scalar);
  SafeRational const audio = forwardedAudioMedia().findRationalScalar(scalar);
  return audio == visual ? audio : SafeRational(0);
}

// The double is approximated by a rational first, and a disagreement between the halves comes out
// as 0.0.
double TimingAcrossHalves::findScalar(double scalar) const {
  return RationalUtil::toDouble(findRationalScalar(RationalUtil::fromDoubleApprox(scalar)));
}

// The larger limit is the tighter one, since an unlimited edge is given as the smallest OrvTime.
// An unlimited half beside one limited to -30 therefore gives -30.
OrvTime TimingAcrossHalves::trimStartLimit() const {
  return std::max(forwardedAudioMedia().trimStartLimit(), forwardedVisualMedia().trimStartLimit());
}

OrvTime TimingAcrossHalves::trimEndLimit() const {
  return std::max(forwardedAudioMedia().trimEndLimit(), forwardedVisualMedia().trimEndLimit());
}

// The visual half is not asked once the audio half has refused.
bool TimingAcrossHalves::validTrimStart(OrvTime offset) const {
  return forwardedAudioMedia().validTrimStart(offset) &&
         forwardedVisualMedia().validTrimStart(offset);
}

bool TimingAcrossHalves::validTrimEnd(OrvTime offset) const {
  return forwardedAudioMedia().validTrimEnd(offset) && forwardedVisualMedia().validTrimEnd(offset);
}

// One matching half is enough, unlike the trim checks, which need both.
bool TimingAcrossHalves::isInstanceOf(std::shared_ptr<Source const> const& source) const {
  return forwardedAudioMedia().isInstanceOf(source) || forwardedVisualMedia().isInstanceOf(source);
}

}  // namespace Orvanta
