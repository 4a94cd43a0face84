#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/SafeRational.h"

namespace Orvanta {

class Media;
class MediaState;
class Track;

// How a track changes the timing of a media it holds, once it has checked the new range: the
// twin of `ParentlessMediaEditor` for media on a living track. Only a track makes one, after its
// collision checks, and re-keys the media in its map afterwards; nobody else can, so no edit of a
// placed media goes around its track.
//
// Made on the stack for one edit. It takes no lock of its own; the check reads the media's
// parent track under the project's read lock.
class ORVANTA_EXPORT ParentedMediaEditor {
 public:
  // Throws `ValueException<std::shared_ptr<Media>>` "trying to edit a parentless media like a
  // parented media", carrying the media, when its parent track does not refer to a living
  // track.
  void checkParented() const;

  // Each checks again, then runs the media's edit of the same name and returns what it returns
  // (the stretches: the new scalar); the media's own refusals pass through.
  void move(OrvTime offset);
  void trimStart(OrvTime offset);
  void trimEnd(OrvTime offset);
  double stretch(double factor);
  SafeRational rationalStretch(SafeRational factor);
  void restoreState(std::shared_ptr<MediaState> const& state);

 private:
  friend class Track;

  // Keeps `media` and checks it at once (see `checkParented`).
  explicit ParentedMediaEditor(std::shared_ptr<Media> media);

  std::shared_ptr<Media> media_;
};

}  // namespace Orvanta
