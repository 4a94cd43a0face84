#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;

// How a media that lies on no track has its timing changed: a media being built, one just
// taken off its track, a clone before a track takes it, the halves of a unified media. It
// refuses a media whose parent track is still alive, because such a media is edited through
// its track, which keeps its map by start time and its collision rule (`ParentedMediaEditor`).
// A media whose track has been destroyed counts as parentless.
//
// Made on the stack for one use. It takes no lock of its own; the check reads the media's
// parent track under the project's read lock.
//
//   ParentlessMediaEditor(copy).trimStart(10);
class ORVANTA_EXPORT ParentlessMediaEditor {
 public:
  // Keeps `media` and checks it at once (see `checkParentless`).
  explicit ParentlessMediaEditor(std::shared_ptr<Media> media);

  // Throws `ValueException<std::shared_ptr<Media>>` "trying to edit parented media like a
  // parentless media", carrying the media, when its parent track refers to a living track.
  void checkParentless() const;

  // Each checks again, then runs the media's edit of the same name and returns what it returns;
  // the media's own refusals pass through.
  void move(OrvTime offset);
  void trimStart(OrvTime offset);
  void trimEnd(OrvTime offset);
  void setTrackStart(OrvTime start);
  SafeRational rationalStretch(SafeRational factor);

 private:
  std::shared_ptr<Media> media_;
};

}  // namespace Orvanta
