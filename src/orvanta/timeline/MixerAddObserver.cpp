#include "orvanta/timeline/MixerAddObserver.h"

namespace Orvanta {

MixerAddObserver::~MixerAddObserver() = default;

}  // namespace Orvanta
