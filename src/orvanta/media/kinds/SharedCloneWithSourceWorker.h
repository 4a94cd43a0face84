#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/ConstMediaDispatcher.h"
#include "orvanta/media/core/MediaVisitor.h"

namespace Orvanta {

class AudioMedia;
class Media;
class Source;
class VisualMedia;

// Makes, for a file media dispatched to it, a copy bound to another source: the media's own
// `cloneWithSource`, owned by a shared pointer and completed with the original's
// `setupSharedClone`. Where a kind's copy goes is its row of the media kinds table
// (`detail::MediaKindRow::copyOnSource`): a video or still image's copy goes to the visual result,
// an audio file's to the audio result, a unified media's (both halves rebuilt) to both, each
// replacing the earlier one (with an empty pointer when the media could not be copied onto the
// source); other kinds leave the results alone. Takes no lock of its own (the copies take
// theirs).
class ORVANTA_EXPORT SharedCloneWithSourceWorker
    : public MediaVisitor<SharedCloneWithSourceWorker, ConstMediaDispatcher> {
 public:
  explicit SharedCloneWithSourceWorker(std::shared_ptr<Source const> source);

  // The visual result when there is one, else the audio result (empty when neither is set).
  std::shared_ptr<Media> media() const;
  // The last copy stored for the sound side, and for the picture side; empty when none was.
  std::shared_ptr<AudioMedia> const& audioMedia() const { return audioMedia_; }
  std::shared_ptr<VisualMedia> const& visualMedia() const { return visualMedia_; }

 private:
  friend MediaVisitor;

  // What the operation of `Kind` does with `media`: where the kind's row says its copy goes
  // (`detail::MediaKindRow::copyOnSource`).
  template <typename Kind>
  void visit(std::shared_ptr<Kind const> media);

  std::shared_ptr<AudioMedia> audioMedia_;
  std::shared_ptr<VisualMedia> visualMedia_;
  std::shared_ptr<Source const> source_;
};

}  // namespace Orvanta
