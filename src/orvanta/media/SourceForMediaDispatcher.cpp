#include "orvanta/media/SourceForMediaDispatcher.h"

#include "orvanta/media/AMFile.h"
#include "orvanta/media/IMFile.h"
#include "orvanta/media/ScreenIMFile.h"
#include "orvanta/media/ScreenVMFile.h"
#include "orvanta/media/StandardVMFile.h"
#include "orvanta/media/VisualMedia.h"

namespace Orvanta {

void SourceForMediaDispatcher::unifiedMediaSource(
    std::shared_ptr<AudioMedia const> const& /*audio*/,
    std::shared_ptr<VisualMedia const> const& visual) {
  visual->receiveDispatcher(this);
}

// A unified media pairs an audio and a visual half, and answers as its visual half does
// (`unifiedMediaSource`) once the unified media hands its halves out; until that kind exists
// no media of it can be dispatched.
void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<UnifiedMedia const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<TextBox const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<StandardVMFile const> media) {
  source_ = media->source();
  trackNumber_ = static_cast<int>(media->trackNumber());
}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<ScreenVMFile const> media) {
  source_ = media->source();
  trackNumber_ = static_cast<int>(media->trackNumber());
}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<ScreenIMFile const> media) {
  source_ = media->source();
  trackNumber_ = 0;
}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<ImageTransition const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<IMFile const> media) {
  source_ = media->source();
  trackNumber_ = 0;
}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<Group const> media) {
  group_ = std::move(media);
}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<Caption const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<Callout const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<AudioTransition const> /*media*/) {}

void SourceForMediaDispatcher::dispatchMedia(std::shared_ptr<AMFile const> media) {
  source_ = media->source();
  trackNumber_ = static_cast<int>(media->trackNumber());
}

}  // namespace Orvanta
