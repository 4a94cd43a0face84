/*
 * Visits a media by its concrete kind and returns the screen video it is or contains, calling
 * itself on the visual half of a unified media.
 */
#include "orvanta/commands/detail/ScreenVideoOf.h"

#include <type_traits>
#include <utility>

#include "orvanta/media/core/MediaVisitor.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/core/detail/MediaKindTable.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/UnifiedMedia.h"

namespace Orvanta::detail {

std::shared_ptr<ScreenVMFile const> screenVideoOf(Media const& media) {
  std::shared_ptr<ScreenVMFile const> found;
  // The lambda is instantiated for each kind, and `if constexpr` drops the branches that would not
  // compile for it. It writes to the local `found` by reference, so it must run before
  // `visitMedia` returns.
  visitMedia(media, [&]<typename Kind>([[maybe_unused]] std::shared_ptr<Kind const> typed) {
    if constexpr (std::is_same_v<Kind, ScreenVMFile>) {
      found = std::move(typed);
    } else if constexpr (mediaKindRow(kMediaKindOf<Kind>).source == SourceFound::VisualHalf) {
      // The picture of a unified media stands for it.
      typed->accessInternals([&](std::shared_ptr<AudioMedia const> const& /*audio*/,
                                 std::shared_ptr<VisualMedia const> const& visual) {
        found = screenVideoOf(*visual);
      });
    }
  });
  return found;
}

}  // namespace Orvanta::detail
