/*
 * Walks the nesting of media in both directions: outward through enclosing media to find a living
 * track, inward by recursion to put a test to the parts.
 */
#include "orvanta/media/detail/MediaNesting.h"

#include "orvanta/media/Group.h"
#include "orvanta/media/Media.h"

namespace Orvanta::detail {

bool liesOnTrack(Media const& media) {
  for (Media const* part = &media; part != nullptr; part = part->enclosingMedia()) {
    if (!part->parentTrack().expired()) {
      return true;
    }
  }
  return false;
}

bool anyWithin(Media const& media, FunctionRef<bool(Media const&)> test) {
  return test(media) ||
         media.anyMediaInside([&](Media const& part) { return anyWithin(part, test); });
}

bool anyGroupWithin(Media const& media, FunctionRef<bool(Group const&)> test) {
  // A media answering false here is never put to `test`, even if it is a group, and is spared the
  // cast.
  if (!media.holdsMedia()) {
    return false;
  }
  auto const* const group = dynamic_cast<Group const*>(&media);
  if (group != nullptr && test(*group)) {
    return true;
  }
  return media.anyMediaInside([&](Media const& part) { return anyGroupWithin(part, test); });
}

}  // namespace Orvanta::detail
