#include "orvanta/media/core/AudioMedia.h"

namespace Orvanta {

AudioMedia::~AudioMedia() = default;

AudioMedia* AudioMedia::asAudioMedia() noexcept {
  return this;
}

}  // namespace Orvanta
