/*
 * Checks from the outside in that a mixer, a track or a media, with what it holds, is bound to one
 * project's lock. The mixer check hands each track to the track check, which hands each media to
 * the media check. The first foreign object ends the walk with an exception.
 */
#include "orvanta/project/detail/HandlerArguments.h"

#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/detail/MediaNesting.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta::detail {

void requireMediaBound(Media const& media, ReadWriteMutex const* mutex) {
  bool const mediaElsewhere =
      anyWithin(media, [mutex](Media const& part) { return boundElsewhere(&part, mutex); });
  // A group's own mixer and its tracks are written with it: read in place, without a list.
  bool const holderElsewhere =
      !mediaElsewhere && anyGroupWithin(media, [mutex](Group const& group) {
        std::shared_ptr<Mixer const> const inside = group.mixer();
        if (boundElsewhere(inside.get(), mutex)) {
          return true;
        }
        // Tests only the tracks themselves: the media on them were covered by `anyWithin` above.
        for (auto track = inside->trackBegin(), end = inside->trackEnd(); track != end; ++track) {
          Track const& held = **track;
          if (boundElsewhere(&held, mutex)) {
            return true;
          }
        }
        return false;
      });
  // A foreign nested mixer or track is also refused as "media", the argument the caller passed.
  if (mediaElsewhere || holderElsewhere) {
    ProjectBound::refuseForeign("media");
  }
}

void requireTrackBound(Track const& track, ReadWriteMutex const* mutex) {
  // Goes first, so that a foreign track is named as "track" and not by its media.
  requireBound(&track, "track", mutex);
  for (auto media = track.mediaBegin(), end = track.mediaEnd(); media != end; ++media) {
    requireMediaBound(*media->second, mutex);
  }
}

void requireMixerBound(Mixer const& mixer, ReadWriteMutex const* mutex) {
  requireBound(&mixer, "mixer", mutex);
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    Track const& held = **track;
    requireTrackBound(held, mutex);
  }
}

}  // namespace Orvanta::detail
