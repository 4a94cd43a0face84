#pragma once

#include <optional>

#include "orvanta/media/detail/MediaKinds.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// The concrete kind that `media` names when it is handed a const dispatcher: the one operation
// its `receiveDispatcher` calls. Empty for a media that calls none (a mixer effect). The
// library's per-kind work over const media (render proxies, hit tests, bounding boxes, content
// kinds) reads the kind here and then works on the media as it was given, so that the typed
// pointer of a dispatch only names the kind. Throws `std::bad_weak_ptr` when no shared pointer
// owns the media.
std::optional<MediaKind> mediaKindOf(Media const& media);

}  // namespace Orvanta::detail
