#include "orvanta/project/SharedCloneWithSourceWorker.h"

#include <utility>

#include "orvanta/media/AMFile.h"
#include "orvanta/media/IMFile.h"
#include "orvanta/media/ScreenIMFile.h"
#include "orvanta/media/ScreenVMFile.h"
#include "orvanta/media/StandardVMFile.h"

namespace Orvanta {

namespace {

// `media`'s copy on `source`, owned and completed; empty when the media declines the source.
template <typename Kind>
std::shared_ptr<Kind> sharedCloneWithSource(Kind const& media,
                                            std::shared_ptr<Source const> const& source) {
  std::shared_ptr<Kind> clone(media.cloneWithSource(source));
  if (clone) {
    media.setupSharedClone(clone);
  }
  return clone;
}

}  // namespace

SharedCloneWithSourceWorker::SharedCloneWithSourceWorker(std::shared_ptr<Source const> source)
    : source_(std::move(source)) {}

std::shared_ptr<Media> SharedCloneWithSourceWorker::media() const {
  if (visualMedia_) {
    return visualMedia_;
  }
  return audioMedia_;
}

// A unified media is copied through its own `cloneWithSource` into both results once that
// kind exists; until then no media of it can be dispatched.
void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<UnifiedMedia const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<TextBox const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<StandardVMFile const> media) {
  visualMedia_ = sharedCloneWithSource(*media, source_);
}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<ScreenVMFile const> media) {
  visualMedia_ = sharedCloneWithSource(*media, source_);
}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<ScreenIMFile const> media) {
  visualMedia_ = sharedCloneWithSource(*media, source_);
}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<ImageTransition const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<IMFile const> media) {
  visualMedia_ = sharedCloneWithSource(*media, source_);
}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<Group const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<Caption const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<Callout const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<AudioTransition const> /*media*/) {}

void SharedCloneWithSourceWorker::dispatchMedia(std::shared_ptr<AMFile const> media) {
  audioMedia_ = sharedCloneWithSource(*media, source_);
}

}  // namespace Orvanta
