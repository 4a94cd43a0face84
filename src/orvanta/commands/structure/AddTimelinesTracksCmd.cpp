/*
 * Clones the media of mapped clip tracks and adds each clone to its destination track, shifted by
 * a common time. Track maps are gathered first through `addTrackMap`; a run then works through
 * them in order, recording the clones in `createdMedia_` and placing them through sub-commands.
 * One template serves visual and audio tracks, with `MediaKind` choosing the matching media type.
 */
#include "orvanta/commands/structure/AddTimelinesTracksCmd.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/detail/OffsetStart.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/model/XmlElement.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta {

namespace {

// The media of kind `Kind` on `track`, each with its start, in start order: listed under the
// track's read lock, which is let go before anything is added.
template <typename Kind, typename TrackKind>
std::vector<std::pair<OrvTime, std::shared_ptr<Kind const>>> mediaOfKind(TrackKind const& track) {
  std::vector<std::pair<OrvTime, std::shared_ptr<Kind const>>> listed;
  for (auto entry = track.typeSafeMediaBegin(), end = track.typeSafeMediaEnd(); entry != end;
       ++entry) {
    if (entry->second != nullptr) {
      listed.emplace_back(entry->first, entry->second);
    }
  }
  return listed;
}

}  // namespace

template <typename T>
AddTimelinesTracksCmd<T>::AddTimelinesTracksCmd(std::shared_ptr<Timeline const> clipTimeline,
                                                OrvTime time)
    : time_(time), clipTimeline_(std::move(clipTimeline)) {}

template <typename T>
void AddTimelinesTracksCmd<T>::addTrackMap(std::shared_ptr<T const> clipTrack,
                                           std::shared_ptr<T const> destTrack) {
  // Both tracks are checked before the append, so the stored maps hold no null track and the code
  // that walks them can dereference without a test.
  detail::requireTrack(clipTrack.get());
  detail::requireTrack(destTrack.get());
  trackMaps_.emplace_back(std::move(clipTrack), std::move(destTrack));
}

template <typename T>
bool AddTimelinesTracksCmd<T>::hasMapping(std::shared_ptr<T const> const& clipTrack) const {
  // Relies on stored destinations being non-null; otherwise a mapped track would look unmapped.
  return mappedTrack(clipTrack) != nullptr;
}

template <typename T>
std::shared_ptr<T const> AddTimelinesTracksCmd<T>::mappedTrack(
    std::shared_ptr<T const> const& clipTrack) const {
  auto const map =
      std::find_if(trackMaps_.begin(), trackMaps_.end(),
                   [&clipTrack](TrackMap const& each) { return each.first == clipTrack; });
  return map == trackMaps_.end() ? nullptr : map->second;
}

template <typename T>
void AddTimelinesTracksCmd<T>::executeCommands(CommandHandler const* /*handler*/) {
  createdMedia_->clear();
  for (auto const& [clipTrack, destTrack] : trackMaps_) {
    // Each list is taken when its map's turn comes. With maps A to B and then B to C, the second
    // also copies what the first has just put on B.
    for (auto const& [start, media] : mediaOfKind<MediaKind>(*clipTrack)) {
      // With a time of 1000, a media starting at 250 is placed at 1250. An out-of-range start
      // throws before this media is cloned.
      OrvTime const placed = detail::offsetStart(start, time_);
      std::shared_ptr<MediaKind> copy = sharedClone(media);
      // Recorded before the add, because the next statement moves `copy` away.
      createdMedia_->push_back(copy);
      MultiCommand::execute(AddMediaCmd::create(destTrack, std::move(copy), placed));
    }
  }
}

template <typename T>
void AddTimelinesTracksCmd<T>::xmlAttributes(XMLOptions& options) const {
  options.attribute("time", time_);
  options.attribute("clip", Command::pointerText(clipTimeline_.get()));
}

template <typename T>
void AddTimelinesTracksCmd<T>::xmlBody(XMLOptions& options, int indentation) const {
  // A named object, so it outlives the loop that writes the `Map` elements in its body.
  XmlElement trackMaps(options, indentation, "TrackMaps");
  int const inner = trackMaps.body();
  for (auto const& [clipTrack, destTrack] : trackMaps_) {
    XmlElement(options, inner, "Map")
        .attribute("clipTrack", Command::pointerText(static_cast<Track const*>(clipTrack.get())))
        .attribute("destTrack", Command::pointerText(static_cast<Track const*>(destTrack.get())));
  }
}

// The template's members are defined in this file, so these instantiations provide the code behind
// the header's `extern template` declarations; another track type would need its own line here.
template class AddTimelinesTracksCmd<AbstractVisualTrack>;
template class AddTimelinesTracksCmd<AudioTrack>;

}  // namespace Orvanta
