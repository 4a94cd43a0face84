/*
 * Answers which tracks and media a linked edit reaches, and rebuilds links among copied media. A
 * media's links are weak pointers, so the three functions that walk them lock each one and pass
 * over those whose media is gone. Results go into a caller-owned set that is added to and not
 * cleared, which lets a caller gather over several calls.
 */
#include "orvanta/timeline/LinkUtil.h"

#include <algorithm>

#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Pair.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

void LinkUtil::tracksAffectedByRangeWithLinks(Range<OrvTime> const& range, TrackSet const& tracks,
                                              TrackSet* out) {
  // The track itself goes in even when no media of it meets the range, so the result holds at
  // least the given tracks.
  for (std::shared_ptr<Track const> const& track : tracks) {
    std::shared_ptr<Track::MediaList const> const medias =
        track->mediasIntersectingRange(range, Track::MediaSet());
    for (std::shared_ptr<Media const> const& media : *medias) {
      for (auto link = media->linkBegin(), end = media->linkEnd(); link != end; ++link) {
        std::shared_ptr<Media const> const linked = link->lock();
        if (linked == nullptr) {
          continue;
        }
        if (std::shared_ptr<Track const> linkedTrack = linked->parentTrack().lock()) {
          out->insert(std::move(linkedTrack));
        }
      }
    }
    out->insert(track);
  }
}

void LinkUtil::minimumSetOfLinkedTracks(OrvTime time, TrackSet const& tracks, TrackSet* out) {
  for (std::shared_ptr<Track const> const& track : tracks) {
    Pair<std::shared_ptr<Media const>> const at = track->mediaAtTime(time);
    // The set is searched as it grows, so a track inserted earlier in this loop can keep a later
    // one out. First media is compared with first and second with second, not crosswise.
    bool const linked =
        std::any_of(out->begin(), out->end(), [&](std::shared_ptr<Track const> const& kept) {
          Pair<std::shared_ptr<Media const>> const keptAt = kept->mediaAtTime(time);
          return (at.first != nullptr && at.first->isLinked(keptAt.first)) ||
                 (at.second != nullptr && at.second->isLinked(keptAt.second));
        });
    if (!linked) {
      out->insert(track);
    }
  }
}

void LinkUtil::minimumSetOfLinkedMedia(MediaSet const& medias, MediaSet* out) {
  // Starts empty on each call, so media already in the output do not hold anything back. If A is
  // linked to B and C and comes first, A goes out, B and C are covered, and both are skipped when
  // reached.
  MediaSet covered;
  for (std::shared_ptr<Media const> const& media : medias) {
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
      // A pair linked both ways is met twice, once from each source. The link test keeps the
      // second meeting from joining copies that are already linked.
      if (linkedCopy != copies.end() && !copy->isLinked(linkedCopy->second)) {
        copy->joinLinkGroup(linkedCopy->second);
      }
    }
  }
}

}  // namespace Orvanta
