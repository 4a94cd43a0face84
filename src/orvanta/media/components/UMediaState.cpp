/*
 * Keeps the part snapshots of a unified media's two halves, either handed in ready-made or taken
 * from the halves.
 */
#include "orvanta/media/components/UMediaState.h"

#include <utility>

#include "orvanta/media/core/Media.h"

namespace Orvanta {

UMediaState::UMediaState(std::shared_ptr<MediaState> audioState,
                         std::shared_ptr<MediaState> visualState)
    : audioState_(std::move(audioState)), visualState_(std::move(visualState)) {}

UMediaState::~UMediaState() = default;

void UMediaState::createStates(std::shared_ptr<Media const> const& audio,
                               std::shared_ptr<Media const> const& visual) {
  // Each assignment drops the previous part state, so a repeated call leaves no stale one.
  audioState_ = audio == nullptr ? nullptr : audio->state();
  visualState_ = visual == nullptr ? nullptr : visual->state();
}

}  // namespace Orvanta
