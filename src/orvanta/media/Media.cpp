/*
 * Defines Media's special members; copying enable_shared_from_this carries over no ownership, so a
 * copy needs its own shared pointer.
 */
#include "orvanta/media/Media.h"

namespace Orvanta {

Media::Media() = default;

Media::Media(Media const& other)
    : SubTimeline(other),
      DecoratedCloneable<Media>(other),
      std::enable_shared_from_this<Media>(other),
      EdgeModifiable(other),
      EffectTimeConverter(other) {}

Media::~Media() = default;

}  // namespace Orvanta
