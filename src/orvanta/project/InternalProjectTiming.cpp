// The handler primitives of media on tracks and their timing: placing and removing media,
// moving, trimming and stretching them, and their timing snapshots.

#include "orvanta/project/InternalProject.h"

#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/project/detail/HandlerArguments.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

using detail::owned;
using detail::requireBound;
using detail::required;

namespace {

// A trim of a media's start or of its end: by its track (which also trims the linked media) or,
// for a media on no track, by its editor.
struct Trim {
  void (Track::*onTrack)(std::shared_ptr<Media const> const& media, OrvTime offset,
                         bool alsoLinked);
  void (ParentlessMediaEditor::*alone)(OrvTime offset);
};

// Trims `media` by `offset` as `trim` says: on `track` with the linked media, or by itself when
// `track` is empty (it lies on no track). Both are checked first, the track first.
void trimMedia(std::shared_ptr<Track const> const& track, std::shared_ptr<Media const> const& media,
               OrvTime offset, ReadWriteMutex const* mutex, Trim trim) {
  std::shared_ptr<Track> const on = track == nullptr ? nullptr : owned(track, "track", mutex);
  std::shared_ptr<Media> const trimmed = owned(media, "media", mutex);
  if (on == nullptr) {
    (ParentlessMediaEditor(trimmed).*trim.alone)(offset);
  } else {
    ((*on).*trim.onTrack)(trimmed, offset, true);
  }
}

// The living track a media lies on, or empty.
std::shared_ptr<Track> parentTrackOf(Media const& media) {
  return std::const_pointer_cast<Track>(media.parentTrack().lock());
}

void requireTrack(std::shared_ptr<Track const> const& track) {
  if (track == nullptr) {
    throw OrvantaException("attempting to edit a media with a null track");
  }
}

}  // namespace

void InternalProject::addMedia(std::shared_ptr<Track const> track,
                               std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Track> const onto = owned(track, "track", mutex());
  std::shared_ptr<Media> const added = required(media, "media");
  // A file media made from another project's source is the guard's refusal, with its own
  // message; any other media of another project is refused after it.
  guardEntering(media);
  detail::requireMediaBound(*added, mutex());
  onto->addMedia(added, time);
}

void InternalProject::restoreMedia(std::shared_ptr<Track const> track,
                                   std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Track> const onto = owned(track, "track", mutex());
  std::shared_ptr<Media> const restored = owned(media, "media", mutex());
  // The undo of a removal may put a media back on a track off the timeline after its source was
  // unloaded; what the timeline shows draws only on the bin's sources.
  std::shared_ptr<Mixer const> const holder = onto->parentMixer().lock();
  if (holder != nullptr && shows(*holder)) {
    guardEntering(media);
  }
  detail::requireMediaBound(*restored, mutex());
  onto->addMedia(restored, time);
}

void InternalProject::checkJoining(std::shared_ptr<Media const> const& media) const {
  guardEntering(media);
  detail::requireMediaBound(*media, mutex());
}

void InternalProject::guardEntering(std::shared_ptr<Media const> const& media) const {
  AddMediaGuard::instance()->check(sourceBin_, media);
}

void InternalProject::guardEntering(Track const& track) const {
  for (auto entry = track.mediaBegin(), end = track.mediaEnd(); entry != end; ++entry) {
    guardEntering(entry->second);
  }
}

void InternalProject::guardEntering(Mixer const& mixer) const {
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    Track const& held = **track;
    guardEntering(held);
  }
}

bool InternalProject::shows(Mixer const& mixer) const {
  if (timeline_ == nullptr) {
    return false;
  }
  // Outward from `mixer` through the groups whose own mixers hold it, without allocating.
  std::shared_ptr<Mixer const> outer;
  for (Mixer const* current = &mixer; !timeline_->holdsMixer(*current); current = outer.get()) {
    std::shared_ptr<Group const> const group = current->parentGroup().lock();
    if (group == nullptr) {
      return false;
    }
    // The track the group lies on, itself or as a half of a unified media.
    std::shared_ptr<Track const> track;
    for (Media const* part = group.get(); part != nullptr && track == nullptr;
         part = part->enclosingMedia()) {
      track = part->parentTrack().lock();
    }
    outer = track == nullptr ? nullptr : track->parentMixer().lock();
    if (outer == nullptr) {
      return false;
    }
  }
  return true;
}

void InternalProject::removeMedia(std::shared_ptr<Track const> /*track*/,
                                  std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Media> const removed = owned(media, "media", mutex());
  std::shared_ptr<Track> const parent = parentTrackOf(*removed);
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a media thats already removed");
  }
  parent->removeMedia(removed, false);
  ParentlessMediaEditor(removed).setTrackStart(time);
}

std::shared_ptr<CommandHandler::RemovedMedia> InternalProject::removeMedia(
    std::shared_ptr<Track const> track, std::shared_ptr<Media const> media) {
  if (track == nullptr) {
    throw OrvantaException("attempting to remove a media with a null track");
  }
  requireBound(track.get(), "track", mutex());
  std::shared_ptr<Media> const main = owned(media, "media", mutex());
  // Every media to remove, the linked ones in link order and the media last, each checked to
  // lie on a living track before anything changes.
  std::vector<std::shared_ptr<Media>> removing;
  for (auto link = std::as_const(*media).linkBegin(); link != std::as_const(*media).linkEnd();
       ++link) {
    std::shared_ptr<Media> linked = link->lock();
    if (linked == nullptr || parentTrackOf(*linked) == nullptr) {
      throw OrvantaException("attempting to remove with null parent");
    }
    removing.push_back(std::move(linked));
  }
  if (parentTrackOf(*media) == nullptr) {
    throw OrvantaException("attempting to remove with null parent");
  }
  removing.push_back(main);

  auto removed = std::make_shared<RemovedMedia>();
  removed->reserve(removing.size());
  for (std::shared_ptr<Media> const& each : removing) {
    std::shared_ptr<Track> const parent = parentTrackOf(*each);
    if (parent == nullptr) {
      throw OrvantaException("trying to remove a media thats already removed");
    }
    parent->removeMedia(each, false);
    removed->emplace_back(each, parent);
  }
  return removed;
}

void InternalProject::move(std::shared_ptr<Track const> track, std::shared_ptr<Media const> media,
                           OrvTime offset) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  on->move(owned(media, "media", mutex()), offset, true);
}

void InternalProject::trimStart(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, OrvTime offset) {
  trimMedia(track, media, offset, mutex(), {&Track::trimStart, &ParentlessMediaEditor::trimStart});
}

void InternalProject::trimEnd(std::shared_ptr<Track const> track,
                              std::shared_ptr<Media const> media, OrvTime offset) {
  trimMedia(track, media, offset, mutex(), {&Track::trimEnd, &ParentlessMediaEditor::trimEnd});
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, SafeRational factor) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  return on->stretch(owned(media, "media", mutex()), factor, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, double factor) {
  requireTrack(track);
  std::shared_ptr<Track> const on = owned(track, "track", mutex());
  return on->stretch(owned(media, "media", mutex()), factor, true);
}

std::shared_ptr<MediaState> InternalProject::mediaState(std::shared_ptr<Media const> media) {
  return owned(media, "media", mutex())->state();
}

void InternalProject::restoreMediaState(std::shared_ptr<Media const> media,
                                        std::shared_ptr<MediaState> state) {
  std::shared_ptr<Media> const restored = owned(media, "media", mutex());
  if (state == nullptr) {
    throw OrvantaException("attempting to restore a null media state");
  }
  if (std::shared_ptr<Track> const parent = parentTrackOf(*restored)) {
    parent->restoreMediaState(restored, state);
    return;
  }
  ParentlessMediaEditor(restored).restoreState(state);
}

}  // namespace Orvanta
