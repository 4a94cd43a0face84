#include "orvanta/media/AudioMedia.h"

namespace Orvanta {

AudioMedia::~AudioMedia() = default;

}  // namespace Orvanta
