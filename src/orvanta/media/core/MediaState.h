#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;

// A value snapshot of everything the timing edits of a media change: its track range, its
// exact media range and scalar, and the limits of its source. The project's command handler
// takes one (`Media::state()`) before an edit it may have to undo and hands it back to
// `Media::restoreState`. Kinds that keep more timing extend it (`StaticMediaState`,
// `GroupMediaState`, `UMediaState`); a snapshot is held by a shared pointer made for its own
// kind and told apart with `std::dynamic_pointer_cast`.
//
// Taking a snapshot never changes the media and never notifies. Apart from the makers of
// default states, which adjust a fresh snapshot before handing it out, nobody changes one.
class ORVANTA_EXPORT MediaState {
 public:
  // Track range (0, 0), media range (0, 0), scalar and both limits 0.
  MediaState();
  // The media's `trackRange()`, `rationalMediaRange()`, `rationalScalar()`,
  // `minRationalMediaStart()` and `maxRationalMediaEnd()`, each read under the project's read
  // lock. `media` must not be null.
  explicit MediaState(Media const* media);
  MediaState(MediaState const&) = default;
  MediaState& operator=(MediaState const&) = default;
  virtual ~MediaState();

  Range<OrvTime> const& trackRange() const { return trackRange_; }
  Range<SafeRational> const& mediaRange() const { return mediaRange_; }
  SafeRational const& scalar() const { return scalar_; }
  SafeRational const& minMediaStart() const { return minMediaStart_; }
  SafeRational const& maxMediaEnd() const { return maxMediaEnd_; }

  // For the makers of default states.
  void setTrackRange(Range<OrvTime> const& range) { trackRange_ = range; }
  void setMediaRange(Range<SafeRational> const& range) { mediaRange_ = range; }
  void setScalar(SafeRational scalar) { scalar_ = scalar; }
  // For the makers of copies fitted to another source.
  void setMinMediaStart(SafeRational start) { minMediaStart_ = start; }
  void setMaxMediaEnd(SafeRational end) { maxMediaEnd_ = end; }

 private:
  Range<OrvTime> trackRange_;
  Range<SafeRational> mediaRange_;
  SafeRational scalar_;
  SafeRational minMediaStart_;
  SafeRational maxMediaEnd_;
};

}  // namespace Orvanta
