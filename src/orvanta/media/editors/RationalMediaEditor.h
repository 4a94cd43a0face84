#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
class MediaState;

// The exact editing strategy through which every timing edit of a media passes: move, the two
// trims with their checks and limits, stretch, and the restore of an undo snapshot. It works
// on the integer track range and on the exact rational media range and scalar, so no rounding
// accumulates over many edits. `RationalStaticEditor` serves stills, `RationalTemporalEditor`
// time-based media; `MediaEditor` is the double twin.
//
// The editor reads the scalar, the limits and the stretch preview of its media; it is owned by
// that media and never owns it. It takes no lock and notifies no one. A refused edit throws
// before any value changes. Arguments passed by pointer must not be null.
class ORVANTA_EXPORT RationalMediaEditor : public OrvObject {
 public:
  explicit RationalMediaEditor(Media const* media);
  // An editor belongs to one media: a copied media makes editors of its own.
  RationalMediaEditor(RationalMediaEditor const&) = delete;
  RationalMediaEditor& operator=(RationalMediaEditor const&) = delete;
  ~RationalMediaEditor() override;

  virtual void move(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) = 0;
  virtual void trimStart(OrvTime offset, Range<OrvTime>* track,
                         Range<SafeRational>* mediaRange) = 0;
  virtual bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                              Range<SafeRational> const& mediaRange) const = 0;
  virtual void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<SafeRational>* mediaRange) = 0;
  virtual bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                            Range<SafeRational> const& mediaRange) const = 0;

  // Plays the media at the speed nearest to `scalar` that gives a whole-unit track duration
  // (the media's `findRationalScalar`): the track range becomes the media's
  // `trackRangeWithRationalStretch(scalar)`, `*currentScalar` that speed, which is returned.
  // The media range stays, so the media shows the same part of its source at the new speed.
  // Throws `ValueException<double>` "invalid duration after media stretch (<=0)" carrying
  // `scalar` as a double when the new duration is not above 0, and "invalid media stretch
  // scalar" when the end of the new track range is no 64-bit time. A media of track duration
  // 0 throws the zero-denominator error of `SafeRational`.
  virtual SafeRational stretch(SafeRational scalar, Range<OrvTime>* track,
                               Range<SafeRational>* mediaRange, SafeRational* currentScalar);

  // The most negative offset allowed at each edge (negative offsets extend the media), or
  // the smallest `OrvTime` when that edge is unlimited.
  virtual OrvTime trimEndLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                               SafeRational scalar, SafeRational maxMediaEnd) const = 0;
  virtual OrvTime trimStartLimit(Range<OrvTime> const& track, Range<SafeRational> const& mediaRange,
                                 SafeRational scalar, SafeRational minMediaStart) const = 0;

  // Throws, changing nothing, what `restoreState` refuses of the timing of `state` itself:
  // nothing here; an editor that checks a state against its limits says so.
  virtual void checkRestorable(MediaState const& state) const;
  // Puts the timing of `state` back into the five targets.
  virtual void restoreState(Range<OrvTime>* track, Range<SafeRational>* mediaRange,
                            SafeRational* scalar, SafeRational* minMediaStart,
                            SafeRational* maxMediaEnd,
                            std::shared_ptr<MediaState> const& state) = 0;

 protected:
  Media const& media() const { return *media_; }

  // The state a restore reads; throws `OrvantaException` "attempting to restore a null media
  // state" for a null one.
  static MediaState const& stateToRestore(std::shared_ptr<MediaState> const& state);

 private:
  Media const* media_;
};

}  // namespace Orvanta
