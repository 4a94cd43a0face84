/*
 * Answers the audio downcast with the object itself, without a dynamic cast.
 */
#include "orvanta/media/AudioMedia.h"

namespace Orvanta {

AudioMedia::~AudioMedia() = default;

AudioMedia* AudioMedia::asAudioMedia() noexcept {
  return this;
}

}  // namespace Orvanta
