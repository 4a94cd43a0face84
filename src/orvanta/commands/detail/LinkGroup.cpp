/*
 * Walks a media's link list, either to collect the linked media as owning pointers or to find the
 * position of one of them.
 */
#include "orvanta/commands/detail/LinkGroup.h"

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/media/core/Media.h"

namespace Orvanta::detail {

std::vector<std::shared_ptr<Media const>> linkGroup(std::shared_ptr<Media const> const& media,
                                                    bool withMedia) {
  std::vector<std::shared_ptr<Media const>> group;
  if (withMedia) {
    group.push_back(media);
  }
  Media const& reader = *media;
  for (auto link = reader.linkBegin(), end = reader.linkEnd(); link != end; ++link) {
    std::shared_ptr<Media const> linked = link->lock();
    if (linked == nullptr) {
      // One expired link ends the whole call, so a caller gets the complete group or nothing.
      throw DanglingWeakPtrException<Media const>(*link);
    }
    group.push_back(std::move(linked));
  }
  return group;
}

// With links A, B, C, looking for B gives 1 and an unlisted media gives 3, so compare the result
// with the list's length before using it as a position.
std::size_t linkIndex(Media const& media, Media const* other) {
  std::size_t index = 0;
  for (auto link = media.linkBegin(), end = media.linkEnd(); link != end; ++link, ++index) {
    if (link->lock().get() == other) {
      return index;
    }
  }
  return index;
}

}  // namespace Orvanta::detail
