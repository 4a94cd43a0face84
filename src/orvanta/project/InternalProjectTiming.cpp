// The handler primitives of media on tracks and their timing: placing and removing media,
// moving, trimming and stretching them, and their timing snapshots.

#include "orvanta/project/InternalProject.h"

#include <utility>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/Media.h"
#include "orvanta/media/ParentlessMediaEditor.h"
#include "orvanta/project/AddMediaGuard.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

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
  AddMediaGuard::instance()->check(sourceBin_, media);
  mutableOf(track)->addMedia(mutableOf(media), time);
}

void InternalProject::removeMedia(std::shared_ptr<Track const> /*track*/,
                                  std::shared_ptr<Media const> media, OrvTime time) {
  std::shared_ptr<Track> const parent = parentTrackOf(*media);
  if (parent == nullptr) {
    throw OrvantaException("trying to remove a media thats already removed");
  }
  parent->removeMedia(mutableOf(media), false);
  ParentlessMediaEditor(mutableOf(media)).setTrackStart(time);
}

std::shared_ptr<CommandHandler::RemovedMedia> InternalProject::removeMedia(
    std::shared_ptr<Track const> track, std::shared_ptr<Media const> media) {
  if (track == nullptr) {
    throw OrvantaException("attempting to remove a media with a null track");
  }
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
  removing.push_back(mutableOf(media));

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
  mutableOf(track)->move(media, offset, true);
}

void InternalProject::trimStart(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, OrvTime offset) {
  if (track == nullptr) {
    ParentlessMediaEditor(mutableOf(media)).trimStart(offset);
    return;
  }
  mutableOf(track)->trimStart(media, offset, true);
}

void InternalProject::trimEnd(std::shared_ptr<Track const> track,
                              std::shared_ptr<Media const> media, OrvTime offset) {
  if (track == nullptr) {
    ParentlessMediaEditor(mutableOf(media)).trimEnd(offset);
    return;
  }
  mutableOf(track)->trimEnd(media, offset, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, SafeRational factor) {
  requireTrack(track);
  return mutableOf(track)->stretch(media, factor, true);
}

double InternalProject::stretch(std::shared_ptr<Track const> track,
                                std::shared_ptr<Media const> media, double factor) {
  requireTrack(track);
  return mutableOf(track)->stretch(media, factor, true);
}

std::shared_ptr<MediaState> InternalProject::mediaState(std::shared_ptr<Media const> media) {
  return media->state();
}

void InternalProject::restoreMediaState(std::shared_ptr<Media const> media,
                                        std::shared_ptr<MediaState> state) {
  if (std::shared_ptr<Track> const parent = parentTrackOf(*media)) {
    parent->restoreMediaState(mutableOf(media), state);
    return;
  }
  mutableOf(media)->restoreState(state);
}

}  // namespace Orvanta
