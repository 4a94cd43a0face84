#pragma once

#include <optional>

#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/media/core/detail/MediaKinds.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// The concrete kind `media` is: the one whose operation its `receiveDispatcher` calls, a
// constant of its class (`MediaKindBase`). Empty for a media of no kind (a mixer effect). The
// library's per-kind work over media (track admission, render proxies, hit tests, bounding
// boxes, content kinds, the add-media guard) reads the kind here, asks its row, and then works
// on the media as it was given. Takes no lock and allocates nothing.
std::optional<MediaKind> mediaKindOf(Media const& media);

// The row of `media`'s kind (`mediaKindOf`), or null for a media of no kind.
MediaKindRow const* mediaKindRowOf(Media const& media);

}  // namespace Orvanta::detail
