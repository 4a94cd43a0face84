/*
 * Supplies the audio defaults: zero channels, and the media itself as its audio view.
 */
#include "orvanta/media/core/AudioMedia.h"

namespace Orvanta {

AudioMedia::~AudioMedia() = default;

unsigned int AudioMedia::numChannels() const {
  return 0;
}

AudioMedia* AudioMedia::asAudioMedia() noexcept {
  return this;
}

}  // namespace Orvanta
