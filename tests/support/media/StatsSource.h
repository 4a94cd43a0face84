#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/project/MediaFileStats.h"

namespace Orvanta {
class ProjectEditRate;
class Source;
}  // namespace Orvanta

namespace Orvanta::testing {

// Sources built from statistics, as a project reader builds them: no loader is asked and no
// file is read (the file need not exist, so the source is offline). Every rate is 30/1, the
// project's as well, so track ranges are the project's ranges unchanged.
//
//   auto const source = statsSource(project, {videoTrack({0, 900}), audioTrack({0, 900}, 2)});
std::shared_ptr<Source> statsSource(std::weak_ptr<ThreadSafe const> project,
                                    std::vector<MediaFileStats::TrackStats> const& tracks,
                                    std::string const& filename = "clip.avi");

// The project edit rate the sources are made at, 30/1; it lives as long as the process.
std::shared_ptr<ProjectEditRate const> const& statsEditRate();

// A video track over `range` with frame `rect`, kept in the container unless `filename`.
MediaFileStats::TrackStats videoTrack(Range<long long> range,
                                      Rect<int> rect = Rect<int>(0, 0, 640, 480),
                                      std::string const& filename = "");
// A still-image track, over (0, 1).
MediaFileStats::TrackStats stillTrack(Rect<int> rect = Rect<int>(0, 0, 800, 600));
// An audio track over `range` with `channels` channels at 48000/1 and 16 bits.
MediaFileStats::TrackStats audioTrack(Range<long long> range, int channels);
// A track of a kind the library makes no media for, over `range`.
MediaFileStats::TrackStats otherTrack(Range<long long> range);

}  // namespace Orvanta::testing
