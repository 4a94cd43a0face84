/*
 * Decides whether a media may enter the project by double dispatch: the media calls back the
 * operation for its kind, which throws, returns or raises a flag. `visit` reads the flag after
 * that call and only then compares the media's source with the bin. A refusal leaves as an
 * exception, an acceptance as a plain return.
 */
#include "orvanta/project/detail/GuardDispatcher.h"

#include <utility>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/Sourceable.h"
#include "orvanta/project/SourceBin.h"

namespace Orvanta::detail {

GuardDispatcher::GuardDispatcher(std::shared_ptr<SourceBin const> sourceBin)
    : sourceBin_(std::move(sourceBin)) {}

void GuardDispatcher::visit(std::shared_ptr<Media const> const& media) {
  // Starts clean, so that a flag left up by a dispatch that ended in an exception cannot send a
  // text box to the source check.
  fileMedia_ = false;
  media->receiveDispatcher(this);
  // Lowers the flag before the check, which may throw.
  if (std::exchange(fileMedia_, false)) {
    checkSource(*media);
  }
}

void GuardDispatcher::checkSource(Media const& media) const {
  auto const* const sourceable = dynamic_cast<Sourceable const*>(&media);
  // The null tests must precede the calls through both pointers. Without a bin, file media are
  // refused.
  if (sourceable == nullptr || sourceBin_ == nullptr ||
      !sourceBin_->hasSource(sourceable->source())) {
    throw OrvantaException("attempting to add a media whose source doesn't belong to the project");
  }
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<UnifiedMedia const> /*media*/) {
  throw OrvantaException("attempting to add a media the guard cannot look inside");
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<Group const> /*media*/) {
  throw OrvantaException("attempting to add a media the guard cannot look inside");
}

// The empty body is the acceptance: the flag stays down, so `visit` returns without consulting the
// bin.
void GuardDispatcher::dispatchMedia(std::shared_ptr<TextBox const> /*media*/) {}

void GuardDispatcher::dispatchMedia(std::shared_ptr<ImageTransition const> /*media*/) {}

void GuardDispatcher::dispatchMedia(std::shared_ptr<Caption const> /*media*/) {}

void GuardDispatcher::dispatchMedia(std::shared_ptr<Callout const> /*media*/) {}

void GuardDispatcher::dispatchMedia(std::shared_ptr<AudioTransition const> /*media*/) {}

void GuardDispatcher::dispatchMedia(std::shared_ptr<StandardVMFile const> /*media*/) {
  fileMedia_ = true;
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<ScreenVMFile const> /*media*/) {
  fileMedia_ = true;
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<ScreenIMFile const> /*media*/) {
  fileMedia_ = true;
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<IMFile const> /*media*/) {
  fileMedia_ = true;
}

void GuardDispatcher::dispatchMedia(std::shared_ptr<AMFile const> /*media*/) {
  fileMedia_ = true;
}

}  // namespace Orvanta::detail
