#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/detail/CheckedMediaEdits.h"

namespace Orvanta {

class Media;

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
//
// Its edits (`move`, `trimStart`, `trimEnd`, `setTrackStart`, `stretch`, `rationalStretch`,
// `restoreState`) each check again, then run the media's edit of the same name and return what
// it returns (the stretches: the new scalar); the media's own refusals pass through.
class ORVANTA_EXPORT ParentlessMediaEditor final : public detail::CheckedMediaEdits {
 public:
  // Keeps `media` and checks it at once (see `checkParentless`).
  explicit ParentlessMediaEditor(std::shared_ptr<Media> media);
  ~ParentlessMediaEditor() override;

  // Throws `ValueException<std::shared_ptr<Media>>`, carrying the media, "trying to edit parented
  // media like a parentless media" when its parent track refers to a living track, "trying to
  // edit a part of a placed media like a parentless media" when it is a half of a unified media
  // that lies on one (or is a half of one that does), and "trying to edit a part of a unified
  // media like a parentless media" when it is a half of a unified media that lies on none.
  void checkParentless() const;

  using CheckedMediaEdits::setTrackStart;

 private:
  // `checkParentless`.
  void check() const override;
};

}  // namespace Orvanta
