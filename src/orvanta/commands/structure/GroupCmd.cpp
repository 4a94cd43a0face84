#include "orvanta/commands/structure/GroupCmd.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/ProjectGone.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// One media of the list as the survey found it: the track it lies on (empty when none) and that
// track's position in the mixer (-1 when the mixer does not hold it).
struct Surveyed {
  std::shared_ptr<Media const> media;
  std::shared_ptr<Track const> track;
  int index;
};

}  // namespace

GroupCmd::GroupCmd(std::shared_ptr<Mixer const> mixer) : mixer_(std::move(mixer)) {}

void GroupCmd::addMedia(std::shared_ptr<Media const> media) {
  detail::requireMedia(media.get());
  if (added_.contains(media.get())) {
    throw std::runtime_error("adding the same media twice");
  }
  media_.push_back(media);
  try {
    added_.insert(media.get());
  } catch (...) {
    media_.pop_back();
    throw;
  }
}

GroupCmd::GroupCmd(GroupCmd const& other) : CommandBase(other), mixer_(other.mixer_) {}

void GroupCmd::executeCommands(CommandHandler const* /*handler*/) {
  if (media_.empty()) {
    return;
  }
  detail::requireMixer(mixer_.get());
  // The first media's project, kept alive for the run: the group and its tracks are bound to it.
  std::weak_ptr<ThreadSafe const> const& projectMutex = media_.front()->projectMutex();
  std::shared_ptr<ThreadSafe const> const project = projectMutex.lock();
  if (project == nullptr) {
    detail::throwProjectGone(projectMutex);
  }

  // The survey, in the order added.
  std::vector<Surveyed> surveyed;
  surveyed.reserve(media_.size());
  OrvTime earliest = std::numeric_limits<OrvTime>::max();
  OrvTime latest = std::numeric_limits<OrvTime>::min();
  std::shared_ptr<Track const> topTrack;
  int topIndex = std::numeric_limits<int>::max();
  for (std::shared_ptr<Media const> const& media : media_) {
    std::shared_ptr<Track const> track = media->parentTrack().lock();
    Range<OrvTime> const range = media->trackRange();
    earliest = std::min(earliest, range.start);
    latest = std::max(latest, range.end());
    int const index = mixer_->indexForTrack(track);
    if (index <= topIndex) {
      topIndex = index;
      topTrack = track;
    }
    surveyed.push_back({media, std::move(track), index});
  }
  std::optional<OrvTime> const span = detail::checkedSubtract(latest, earliest);
  if (!span) {
    throw ValueException<OrvTime>("grouped media span is out of range", earliest);
  }
  Range<OrvTime> const groupRange(earliest, *span);
  group_ = Group::create(groupRange, projectMutex);

  // Media that share a track keep the order they were added in; nothing depends on it.
  std::stable_sort(surveyed.begin(), surveyed.end(),
                   [](Surveyed const& a, Surveyed const& b) { return a.index < b.index; });
  std::vector<std::shared_ptr<Media const>> sorted;
  sorted.reserve(surveyed.size());
  for (Surveyed const& each : surveyed) {
    sorted.push_back(each.media);
  }
  media_.swap(sorted);

  std::map<std::shared_ptr<Track const>, std::shared_ptr<Track const>,
           std::owner_less<std::shared_ptr<Track const>>>
      groupTracks;
  std::shared_ptr<Mixer> const groupMixer = group_->mixer();
  for (Surveyed const& each : surveyed) {
    MultiCommand::execute(RemoveMediaCmd<Media>::create(each.track, each.media));
    auto found = groupTracks.find(each.track);
    if (found == groupTracks.end()) {
      std::shared_ptr<Track> const made = GenericTrack::create(projectMutex);
      groupMixer->addTrack(made, -1);
      found = groupTracks.emplace(each.track, made).first;
    }
    MultiCommand::execute(
        AddMediaCmd::create(found->second, each.media, each.media->trackRange().start - earliest));
  }

  // The group's place: the top track, else the first one below it free over the group's span,
  // else a new last track.
  std::shared_ptr<Track const> candidate = topTrack;
  Range<OrvTime> const placed = group_->trackRange();
  for (int index = topIndex; candidate->intersectionAtRange(placed);) {
    ++index;
    if (index >= mixer_->numTracks()) {
      auto const appending = NewTrackCmd<Mixer, Track>::create(mixer_, -1);
      MultiCommand::execute(appending);
      candidate = appending->track();
      break;
    }
    candidate = mixer_->trackAtIndex(static_cast<unsigned int>(index));
  }
  MultiCommand::execute(AddMediaCmd::create(candidate, group_, earliest));
}

}  // namespace Orvanta
