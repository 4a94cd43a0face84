#pragma once

#include <memory>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/detail/MediaKindOf.h"
#include "orvanta/media/core/detail/MediaKindTable.h"

namespace Orvanta {
class Media;
}  // namespace Orvanta

namespace Orvanta::detail {

// The media a render proxy of one side is made for, seen as that side (`Side`, the audio or the
// visual media interface): `media` itself, when its kind's row serves that side (`served`, the
// row's flag for it) and it is a `Side` (a complete type deriving from `Media`). Throws
// `OrvantaException` `nullMessage` for a null media and `incompatibleMessage` for any other.
template <typename Side>
std::shared_ptr<Side const> proxiedMedia(std::shared_ptr<Media const> const& media,
                                         Required<bool> MediaKindRow::*served,
                                         char const* nullMessage, char const* incompatibleMessage) {
  if (media == nullptr) {
    throw OrvantaException(nullMessage);
  }
  std::shared_ptr<Side const> side = std::dynamic_pointer_cast<Side const>(media);
  MediaKindRow const* const row = mediaKindRowOf(*media);
  if (row == nullptr || !(row->*served) || side == nullptr) {
    throw OrvantaException(incompatibleMessage);
  }
  return side;
}

}  // namespace Orvanta::detail
