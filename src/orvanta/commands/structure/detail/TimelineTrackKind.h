#pragma once

#include <memory>
#include <type_traits>

#include "orvanta/history/CommandHandler.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta::detail {

// A new track of kind `T` (`AudioTrack`, `ImageTrack` or `VisualTrack`) at `index` of the
// timeline's mixer of that kind, through `handler`.
template <typename T>
std::shared_ptr<T> newTimelineTrack(CommandHandler& handler, int index) ORVANTA_UNDER_WRITE_LOCK {
  if constexpr (std::is_same_v<T, AudioTrack>) {
    return handler.newAudioTrack(index);
  } else if constexpr (std::is_same_v<T, ImageTrack>) {
    return handler.newImageTrack(index);
  } else {
    static_assert(std::is_same_v<T, VisualTrack>);
    return handler.newVisualTrack(index);
  }
}

// The timeline's mixer that holds tracks of kind `T`: the audio mixer for `AudioTrack`, the
// visual mixer for the others.
template <typename T>
std::shared_ptr<Mixer const> timelineMixerOf(CommandHandler const& handler) {
  if constexpr (std::is_same_v<T, AudioTrack>) {
    return handler.audioMixer();
  } else {
    return handler.visualMixer();
  }
}

}  // namespace Orvanta::detail
