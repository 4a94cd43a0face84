#include "orvanta/media/detail/MediaNesting.h"

#include <algorithm>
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

namespace {

// Whether `visit` answers true for a media one level inside `media`, which holds media.
template <typename Visit>
bool anyInside(Media const& media, Visit const& visit) {
  if (auto const* const group = dynamic_cast<Group const*>(&media)) {
    auto const inside = group->allMedias();
    return std::any_of(inside->begin(), inside->end(),
                       [&](std::shared_ptr<Media const> const& part) { return visit(*part); });
  }
  bool found = false;
  if (auto const* const unified = dynamic_cast<UnifiedMedia const*>(&media)) {
    unified->accessInternals([&](std::shared_ptr<AudioMedia const> const& audio,
                                 std::shared_ptr<VisualMedia const> const& visual) {
      found = visit(*audio) || visit(*visual);
    });
  }
  return found;
}

}  // namespace

bool anyWithin(Media const& media, std::function<bool(Media const&)> const& test) {
  if (test(media)) {
    return true;
  }
  return media.holdsMedia() &&
         anyInside(media, [&](Media const& part) { return anyWithin(part, test); });
}

bool anyGroupWithin(Media const& media, std::function<bool(Group const&)> const& test) {
  if (!media.holdsMedia()) {
    return false;
  }
  auto const* const group = dynamic_cast<Group const*>(&media);
  if (group != nullptr && test(*group)) {
    return true;
  }
  return anyInside(media, [&](Media const& part) { return anyGroupWithin(part, test); });
}

}  // namespace Orvanta::detail
