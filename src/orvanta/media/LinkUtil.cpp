/*
 * Picks representatives of linked medias and rebuilds links among copies, in both cases by walking
 * the weak links of a media and passing over those that have expired.
 */
#include "orvanta/media/LinkUtil.h"

#include "orvanta/media/Media.h"

namespace Orvanta {

void LinkUtil::minimumSetOfLinkedMedia(MediaSet const& medias, MediaSet* out) {
  MediaSet covered;
  for (std::shared_ptr<Media const> const& media : medias) {
    // With A linked to B, and C alone, A goes in and covers B, B is skipped, and C goes in.
    if (covered.contains(media)) {
      continue;
    }
    out->insert(media);
    for (auto link = media->linkBegin(), end = media->linkEnd(); link != end; ++link) {
      if (std::shared_ptr<Media const> const linked = link->lock()) {
        covered.insert(linked);
      }
    }
  }
}

void LinkUtil::copyLinks(CopyMap const& copies) {
  for (auto const& [source, copy] : copies) {
    if (source == nullptr || copy == nullptr) {
      continue;
    }
    for (auto link = source->linkBegin(), end = source->linkEnd(); link != end; ++link) {
      std::shared_ptr<Media const> const linked = link->lock();
      if (linked == nullptr) {
        continue;
      }
      auto const linkedCopy = copies.find(linked);
      // A link is met from both ends: once A's copy has joined B's, the pass over B finds them
      // linked and does nothing.
      if (linkedCopy != copies.end() && !copy->isLinked(linkedCopy->second)) {
        copy->joinLinkGroup(linkedCopy->second);
      }
    }
  }
}

}  // namespace Orvanta
