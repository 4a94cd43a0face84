#pragma once

#include <optional>

#include "orvanta/media/detail/MediaKindTable.h"
#include "orvanta/media/detail/MediaKinds.h"

namespace Orvanta {

class Media;

}  // namespace Orvanta

namespace Orvanta::detail {

// The concrete kind that `media` names when it is handed a const dispatcher: the one operation
// its `receiveDispatcher` calls. Empty for a media that calls none (a mixer effect).
//
// The kind is what the media's dispatch says, object by object (a host's media and a test
// double choose it), so it is read by dispatching: one visitor made from the kinds list, whose
// operations only note their kind. The library's per-kind work over const media (render
// proxies, hit tests, bounding boxes, content kinds, the add-media guard) reads the kind here,
// asks its row, and then works on the media as it was given. Throws `std::bad_weak_ptr` when no
// shared pointer owns the media.
std::optional<MediaKind> mediaKindOf(Media const& media);

// The row of `media`'s kind (`mediaKindOf`), or null for a media of no kind. Throws as
// `mediaKindOf`.
MediaKindRow const* mediaKindRowOf(Media const& media);

}  // namespace Orvanta::detail
