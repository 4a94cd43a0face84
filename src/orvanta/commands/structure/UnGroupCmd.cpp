#include "orvanta/commands/structure/UnGroupCmd.h"

#include <cmath>
#include <optional>
#include <utility>

#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/SplitCmd.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/RationalTime.h"
#include "orvanta/foundation/RationalUtil.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/foundation/detail/CheckedTime.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

namespace {

// `time`, truncated toward zero, as a track time; refused when it is none.
OrvTime windowTime(RationalTime time) {
  double const value = std::trunc(time.asDouble());
  // 2^63: the first double past the 64-bit times.
  constexpr double kBound = 9223372036854775808.0;
  if (!(value >= -kBound && value < kBound)) {
    throw ValueException<double>("group window is out of range", value);
  }
  return static_cast<OrvTime>(value);
}

// Where `start` in the group lies on the timeline.
OrvTime placed(OrvTime start, OrvTime offset) {
  std::optional<OrvTime> const time = detail::checkedAdd(start, offset);
  if (!time) {
    throw ValueException<OrvTime>("ungrouped placement is out of range", start);
  }
  return *time;
}

}  // namespace

UnGroupCmd::UnGroupCmd(std::shared_ptr<Mixer const> mixer, std::shared_ptr<Group const> group,
                       TrackFilter trackFilter)
    : mixer_(std::move(mixer)), group_(std::move(group)), trackFilter_(std::move(trackFilter)) {}

void UnGroupCmd::executeCommands(CommandHandler const* /*handler*/) {
  // The media found by a failed ungrouping may be pieces of splits it undid: what it found
  // goes, so that an ungrouping tried again finds them afresh.
  Collected saved = collected_;
  try {
    ungroup();
  } catch (...) {
    collected_.swap(saved);
    throw;
  }
}

void UnGroupCmd::ungroup() {
  detail::requireMixer(mixer_.get());
  detail::requireMedia(group_.get());
  std::shared_ptr<Track const> const groupTrack = group_->parentTrack().lock();
  int index = mixer_->indexForTrack(groupTrack);

  // A child time c lies on the timeline at c + offset; the window is the part of the children's
  // time the group shows.
  std::optional<OrvTime> const offset = detail::checkedAdd(
      group_->startTime(),
      RationalUtil::toOrvTime(group_->fromParameterTime(group_->toc(), RationalTime(0))));
  if (!offset) {
    throw ValueException<OrvTime>("ungrouped placement is out of range", group_->startTime());
  }
  OrvTime const windowStart = windowTime(group_->toParameterTime(group_->toc(), SafeRational(0)));
  OrvTime const windowEnd =
      windowTime(group_->toParameterTime(group_->toc(), SafeRational(group_->duration())));

  // The group's tracks, taken once: the steps below change their media, never the list.
  std::vector<std::shared_ptr<Track const>> groupTracks;
  {
    Mixer const& groupMixer = *group_->mixer();
    for (auto track = groupMixer.trackBegin(), end = groupMixer.trackEnd(); track != end; ++track) {
      groupTracks.push_back(*track);
    }
  }

  MultiCommand::execute(RemoveMediaCmd<Media>::create(groupTrack, group_));

  // Whether a media of `medias`, moved onto the timeline, would overlap `track`'s media.
  auto const collides = [&](Track const& track,
                            std::vector<std::shared_ptr<Media const>> const& medias) {
    for (std::shared_ptr<Media const> const& media : medias) {
      Range<OrvTime> const range = media->trackRange();
      if (track.intersectionAtRange(Range<OrvTime>(placed(range.start, *offset), range.duration))) {
        return true;
      }
    }
    return false;
  };

  for (std::size_t g = 0; g < groupTracks.size(); ++g) {
    // Room at `index` for the group tracks from g on.
    if (index < mixer_->numTracks()) {
      std::shared_ptr<Track const> const there =
          mixer_->trackAtIndex(static_cast<unsigned int>(index));
      int needed = trackFilter_ && !trackFilter_(there) ? 1 : 0;
      for (std::size_t h = g; h < groupTracks.size(); ++h) {
        if (collides(*there, collect(groupTracks[h], windowStart, windowEnd))) {
          needed = static_cast<int>(h - g) + 1;
        }
      }
      for (int i = 0; i < needed; ++i) {
        MultiCommand::execute(NewTrackCmd<Mixer, Track>::create(mixer_, index));
      }
    }

    std::vector<std::shared_ptr<Media const>> const& moving =
        collect(groupTracks[g], windowStart, windowEnd);
    std::shared_ptr<Track const> target;
    if (index < mixer_->numTracks()) {
      target = mixer_->trackAtIndex(static_cast<unsigned int>(index));
    } else {
      for (int i = mixer_->numTracks(); i <= index; ++i) {
        auto const appending = NewTrackCmd<Mixer, Track>::create(mixer_, i);
        MultiCommand::execute(appending);
        target = appending->track();
      }
    }
    for (std::shared_ptr<Media const> const& media : moving) {
      OrvTime const time = placed(media->trackRange().start, *offset);
      MultiCommand::execute(RemoveMediaCmd<Media>::create(groupTracks[g], media));
      MultiCommand::execute(AddMediaCmd::create(target, media, time));
    }
    ++index;
  }
}

std::vector<std::shared_ptr<Media const>> const& UnGroupCmd::collect(
    std::shared_ptr<Track const> const& groupTrack, OrvTime windowStart, OrvTime windowEnd) {
  auto const found = collected_.find(groupTrack);
  if (found != collected_.end()) {
    return found->second;
  }
  std::vector<std::shared_ptr<Media const>> inside;
  std::shared_ptr<Track::MediaList const> const medias = groupTrack->allMedias();
  for (std::shared_ptr<Media const> media : *medias) {
    // Read before any split.
    OrvTime const start = media->startTime();
    OrvTime const end = media->endTime();
    // A media across an edge is split there, and only its piece inside the window moves.
    if (start < windowStart) {
      if (end <= windowStart) {
        continue;
      }
      MultiCommand::execute(SplitCmd::create(groupTrack, windowStart));
      media = groupTrack->mediaAtTime(windowStart).second;
    }
    if (end > windowEnd) {
      if (start >= windowEnd) {
        continue;
      }
      MultiCommand::execute(SplitCmd::create(groupTrack, windowEnd));
      media = groupTrack->mediaAtTime(windowEnd).first;
    }
    inside.push_back(std::move(media));
  }
  return collected_.emplace(groupTrack, std::move(inside)).first->second;
}

}  // namespace Orvanta
