#pragma once

#include <concepts>
#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/core/MediaState.h"

namespace Orvanta {

// The snapshot of a unified media (one audio and one visual half edited as one): the unified
// media's own timing plus each half's own snapshot. The unified media restores each half from
// its part state.
class ORVANTA_EXPORT UMediaState : public MediaState {
 public:
  // The empty `MediaState()` with the two given part states (a unified media's default
  // state, made from its halves' default states).
  UMediaState(std::shared_ptr<MediaState> audioState, std::shared_ptr<MediaState> visualState);

  // `MediaState(media)` of the unified media itself; then the media's const
  // `accessInternals` hands its two halves to `createStates`. `Unified` is the unified media
  // kind, which offers `accessInternals(function of (audio half, visual half)) const`.
  template <typename Unified>
  requires std::derived_from<Unified, Media>
  explicit UMediaState(Unified const* media);

  ~UMediaState() override;

  // Replaces the part states with new snapshots of the two halves, each the half's own
  // `state()` (so a still half keeps its sum of start trims): the audio half's first, then the
  // visual half's. An empty half gives an empty part state.
  void createStates(std::shared_ptr<Media const> const& audio,
                    std::shared_ptr<Media const> const& visual);

  std::shared_ptr<MediaState> const& audioState() const { return audioState_; }
  std::shared_ptr<MediaState> const& visualState() const { return visualState_; }

 private:
  std::shared_ptr<MediaState> audioState_;
  std::shared_ptr<MediaState> visualState_;
};

template <typename Unified>
requires std::derived_from<Unified, Media> UMediaState::UMediaState(Unified const* media)
    : MediaState(media) {
  media->accessInternals(
      [this](auto const& audio, auto const& visual) { createStates(audio, visual); });
}

}  // namespace Orvanta
