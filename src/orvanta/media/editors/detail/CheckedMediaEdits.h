#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
class MediaState;

namespace detail {

// The edits of the two editors that change a media's timing only after checking that it may be
// edited their way (`ParentedMediaEditor`, `ParentlessMediaEditor`), written once: each runs
// the editor's `check` again, then the media's edit of the same name, and returns what it
// returns (the stretches: the new scalar); the media's own refusals pass through.
class ORVANTA_EXPORT CheckedMediaEdits {
 public:
  void move(OrvTime offset);
  void trimStart(OrvTime offset);
  void trimEnd(OrvTime offset);
  double stretch(double factor);
  SafeRational rationalStretch(SafeRational factor);
  void restoreState(std::shared_ptr<MediaState> const& state);

 protected:
  // Keeps `media`; the editor checks it in its own constructor.
  explicit CheckedMediaEdits(std::shared_ptr<Media> media);
  CheckedMediaEdits(CheckedMediaEdits const&) = default;
  CheckedMediaEdits& operator=(CheckedMediaEdits const&) = default;
  virtual ~CheckedMediaEdits();

  // The editor's check: throws when the media may not be edited its way.
  virtual void check() const = 0;

  // `setTrackStart` after the check, for an editor that offers it.
  void setTrackStart(OrvTime start);

  std::shared_ptr<Media> const& media() const { return media_; }

 private:
  // The media, once `check` has passed.
  Media& checkedMedia();

  std::shared_ptr<Media> media_;
};

}  // namespace detail
}  // namespace Orvanta
