#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/editors/detail/CheckedMediaEdits.h"

namespace Orvanta {

class Media;
class Track;

// How a track changes the timing of a media it holds, once it has checked the new range: the
// twin of `ParentlessMediaEditor` for media on a living track. Only a track makes one, after its
// collision checks, and re-keys the media in its map afterwards; nobody else can, so no edit of a
// placed media goes around its track.
//
// Made on the stack for one edit. It takes no lock of its own; the check reads the media's
// parent track under the project's read lock.
//
// Its edits (`move`, `trimStart`, `trimEnd`, `stretch`, `rationalStretch`, `restoreState`) each
// check again, then run the media's edit of the same name and return what it returns (the
// stretches: the new scalar); the media's own refusals pass through.
class ORVANTA_EXPORT ParentedMediaEditor final : public detail::CheckedMediaEdits {
 public:
  ~ParentedMediaEditor() override;

  // Throws `ValueException<std::shared_ptr<Media>>` "trying to edit a parentless media like a
  // parented media", carrying the media, when its parent track does not refer to a living
  // track.
  void checkParented() const;

 private:
  friend class Track;

  // Keeps `media` and checks it at once (see `checkParented`).
  explicit ParentedMediaEditor(std::shared_ptr<Media> media);

  // `checkParented`.
  void check() const override;
};

}  // namespace Orvanta
