#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvObject.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"

namespace Orvanta {

class Media;

// How a media kind may be moved, trimmed and stretched, on its integer track range, a double
// media range and a double scalar. A still (`StaticEditor`) only changes how long it stays on
// its track; a time-based media (`TemporalEditor`) also moves the part of its source it shows,
// within the limits of that source. The exact twin of this family is `RationalMediaEditor`,
// which the media's own edits use.
//
// The editor reads the scalar, the limits and the stretch preview of its media; it is owned by
// that media and never owns it. Offsets are in track time: a positive start offset moves the
// start later and shortens the media, a negative one extends it. Editors take no lock and
// notify no one; the media does both. A refused edit throws before any value changes.
//
// Range arguments passed by pointer must not be null.
class ORVANTA_EXPORT MediaEditor : public OrvObject {
 public:
  explicit MediaEditor(Media const* media);
  // An editor belongs to one media: a copied media makes editors of its own.
  MediaEditor(MediaEditor const&) = delete;
  MediaEditor& operator=(MediaEditor const&) = delete;
  ~MediaEditor() override;

  virtual void move(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) = 0;
  virtual void trimStart(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) = 0;
  virtual bool validTrimStart(OrvTime offset, Range<OrvTime> const& track,
                              Range<double> const& mediaRange) const = 0;
  virtual void trimEnd(OrvTime offset, Range<OrvTime>* track, Range<double>* mediaRange) = 0;
  virtual bool validTrimEnd(OrvTime offset, Range<OrvTime> const& track,
                            Range<double> const& mediaRange) const = 0;

  // Gives the track a duration for the speed nearest to `scalar` that the media can play
  // (its `findScalar`): track duration / current scalar × that speed, with halves rounded up.
  // The track start and the media range stay. Sets and returns the new scalar, which is
  // exactly 1 when `scalar` is exactly 1. Throws `ValueException<double>` "invalid duration
  // after media stretch (<=0)" carrying `scalar` when the new duration is not above 0 or not a
  // 64-bit time.
  virtual double stretch(double scalar, Range<OrvTime>* track, Range<double>* mediaRange,
                         double* currentScalar);

  // The most negative offset allowed at each edge (negative offsets extend the media), or
  // the smallest `OrvTime` when that edge is unlimited.
  virtual OrvTime trimEndLimit(Range<OrvTime> const& track, Range<double> const& mediaRange,
                               double scalar, double maxMediaEnd) const = 0;
  virtual OrvTime trimStartLimit(Range<OrvTime> const& track, Range<double> const& mediaRange,
                                 double scalar, double minMediaStart) const = 0;

 protected:
  Media const& media() const { return *media_; }

 private:
  Media const* media_;
};

}  // namespace Orvanta
