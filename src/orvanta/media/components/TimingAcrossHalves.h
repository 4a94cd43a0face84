#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/media/components/UnifiedMediaHalves.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"

namespace Orvanta {

class Source;

// The timing of a media made of an audio half and a visual half (a unified media), written
// once from the halves' answers:
//   - its track range is the intersection of the halves' (start the later start, duration the
//     earlier end minus it; (0, 0) when they do not meet), and so are the previews of its
//     edits, of its placing and of its restoring, except that a half's preview that ends past the
//     largest time is answered as it is, for a track to refuse; its scalar is the mean of the
//     halves' scalars;
//   - its own media range is fixed: start 0, duration 1, within the limits 0 and 1;
//   - its trim limits are the more restrictive of the halves' (the larger: limits are offsets
//     of at most 0), and a trim is valid when both halves take it (the audio half is asked
//     first, the visual half only when the audio half takes it).
// Nothing here locks: the halves lock their own reads. The edits themselves are the holder's.
//
// `Media` is a virtual base here and in the interfaces that name it, so this class supplies the
// timing reads beside them. The holder names its halves once (`UnifiedMediaHalves`), and the
// forwarding pieces of its sound and picture ask for them too.
class ORVANTA_EXPORT TimingAcrossHalves : public virtual Media, public virtual UnifiedMediaHalves {
 public:
  ~TimingAcrossHalves() override;

  Range<OrvTime> trackRange() const override;
  Range<OrvTime> trackRangeWithMove(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimStart(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithTrimEnd(OrvTime offset) const override;
  Range<OrvTime> trackRangeWithRationalStretch(SafeRational scalar) const override;
  Range<OrvTime> trackRangeWithStretch(double scalar) const override;
  // The halves placed at `start` together: longer than `trackRange()` while they start apart.
  Range<OrvTime> trackRangeWithTrackStart(OrvTime start) const override;
  // The intersection of the ranges the halves take from the part states of `state`, a
  // `UMediaState` (the current range for an empty state). Refuses, changing nothing, whatever
  // `restoreState` would refuse, in this order: `OrvantaException` "Cannot restore state with
  // non-UMediaState MediaState" for a state of another kind; for each part state, the audio
  // half's first, `OrvantaException` "attempting to restore a null media state" for an empty
  // one, what the half's own `trackRangeWithState` refuses of it, and what a media constructor
  // throws for the half's range (`ValueException<OrvTime>` "invalid media duration" for a
  // negative duration, `ValueException<Range<OrvTime>>` "invalid media range" for one that ends
  // past the largest time); then `OrvantaException` "the halves of a unified media must share
  // one track range" for part ranges of different durations, or of different starts while the
  // media lies on a track (`detail::liesOnTrack`): unplaced, its halves may start apart, and
  // placing aligns them.
  Range<OrvTime> trackRangeWithState(std::shared_ptr<MediaState const> const& state) const override;
  // Of the track range.
  OrvTime startTime() const override;
  OrvTime endTime() const override;
  OrvTime duration() const override;
  // (0, 1), 0 and 1.
  Range<double> mediaRange() const override;
  Range<SafeRational> rationalMediaRange() const override;
  double minMediaStart() const override;
  double maxMediaEnd() const override;
  SafeRational minRationalMediaStart() const override;
  SafeRational maxRationalMediaEnd() const override;
  SafeRational rationalScalar() const override;
  double scalar() const override;
  // The halves' answer when they agree (the visual half is asked first), else 0.
  SafeRational findRationalScalar(SafeRational scalar) const override;
  double findScalar(double scalar) const override;
  OrvTime trimStartLimit() const override;
  OrvTime trimEndLimit() const override;
  bool validTrimStart(OrvTime offset) const override;
  bool validTrimEnd(OrvTime offset) const override;
  // Whether either half shows `source` (the audio half is asked first).
  bool isInstanceOf(std::shared_ptr<Source const> const& source) const override;

 protected:
  TimingAcrossHalves();
  TimingAcrossHalves(TimingAcrossHalves const& other);
  TimingAcrossHalves& operator=(TimingAcrossHalves const&) = delete;
};

}  // namespace Orvanta
