#include "orvanta/media/detail/MediaNesting.h"

#include <memory>

#include "orvanta/media/Group.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/UnifiedMedia.h"

namespace Orvanta::detail {

bool liesOnTrack(Media const& media) {
  for (Media const* part = &media; part != nullptr; part = part->enclosingMedia()) {
    if (!part->parentTrack().expired()) {
      return true;
    }
  }
  return false;
}

bool anyWithin(Media const& media, std::function<bool(Media const&)> const& test) {
  if (test(media)) {
    return true;
  }
  if (auto const* const group = dynamic_cast<Group const*>(&media)) {
    auto const inside = group->allMedias();
    for (std::shared_ptr<Media const> const& part : *inside) {
      if (anyWithin(*part, test)) {
        return true;
      }
    }
    return false;
  }
  if (auto const* const unified = dynamic_cast<UnifiedMedia const*>(&media)) {
    bool found = false;
    unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                 std::shared_ptr<VisualMedia const> const& visual) {
      found = anyWithin(*audio, test) || anyWithin(*visual, test);
    });
    return found;
  }
  return false;
}

}  // namespace Orvanta::detail
