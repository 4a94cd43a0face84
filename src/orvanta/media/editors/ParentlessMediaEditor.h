#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
class MediaState;

// How a media that lies on no track has its timing changed: a media being built, one just
// taken off its track, a clone before a track takes it, a unified media that lies on no track. It
// refuses a media whose parent track is still alive, because such a media is edited through its
// track, which keeps its map by start time and its collision rule (`ParentedMediaEditor`), and a
// half of a unified media, placed or not: the unified media edits both halves alike, so that their
// track durations stay equal, and an edit of one half would change the unified media's range
// behind it (and behind its track, when it lies on one). A media whose track has been destroyed
// counts as parentless.
//
// Made on the stack for one use. It takes no lock of its own; the checks read the parent tracks
// under the project's read lock.
//
//   ParentlessMediaEditor(copy).trimStart(10);
class ORVANTA_EXPORT ParentlessMediaEditor {
 public:
  // Keeps `media` and checks it at once (see `checkParentless`).
  explicit ParentlessMediaEditor(std::shared_ptr<Media> media);

  // Throws `ValueException<std::shared_ptr<Media>>`, carrying the media, "trying to edit parented
  // media like a parentless media" when its parent track refers to a living track, "trying to
  // edit a part of a placed media like a parentless media" when it is a half of a unified media
  // that lies on one (or is a half of one that does), and "trying to edit a part of a unified
  // media like a parentless media" when it is a half of a unified media that lies on none.
  void checkParentless() const;

  // Each checks again, then runs the media's edit of the same name and returns what it returns
  // (the stretches: the new scalar); the media's own refusals pass through.
  void move(OrvTime offset);
  void trimStart(OrvTime offset);
  void trimEnd(OrvTime offset);
  void setTrackStart(OrvTime start);
  double stretch(double factor);
  SafeRational rationalStretch(SafeRational factor);
  void restoreState(std::shared_ptr<MediaState> const& state);

 private:
  std::shared_ptr<Media> media_;
};

}  // namespace Orvanta
