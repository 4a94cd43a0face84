/*
 * Builds sources from hand-made track statistics, all at one rate of 30. The track helpers each
 * produce the statistics of one track, statsSource gathers them in the given order into one
 * MediaFileStats with a 640 by 480 frame, and Source::create joins that with the shared project
 * edit rate.
 */
#include "support/media/StatsSource.h"

#include "orvanta/project/Source.h"
#include "support/media/ScriptedStatsLoader.h"

namespace Orvanta::testing {

namespace {

UnsignedRational const kRate(30);

}  // namespace

std::shared_ptr<ProjectEditRate const> const& statsEditRate() {
  // Allocated on the first call and not deleted, so the returned reference stays valid even while
  // other statics are destroyed at exit.
  static auto const* const rate =
      new std::shared_ptr<ProjectEditRate const>(std::make_shared<FixedEditRate>(kRate));
  return *rate;
}

std::shared_ptr<Source> statsSource(std::weak_ptr<ThreadSafe const> project,
                                    std::vector<MediaFileStats::TrackStats> const& tracks,
                                    std::string const& filename) {
  std::shared_ptr<MediaFileStats> stats = MediaFileStats::create();
  stats->setFilename(filename);
  stats->setRect(Rect<int>(0, 0, 640, 480));
  for (MediaFileStats::TrackStats const& each : tracks) {
    stats->addTrackStats(each);
  }
  return Source::create(statsEditRate(), std::move(project), std::move(stats));
}

MediaFileStats::TrackStats videoTrack(Range<long long> range, Rect<int> rect,
                                      std::string const& filename) {
  MediaFileStats::TrackStats stats = videoTrackStats(range, kRate, rect);
  stats.filename = filename;
  return stats;
}

MediaFileStats::TrackStats stillTrack(Rect<int> rect) {
  return stillTrackStats(Range<long long>(0, 1), kRate, rect);
}

MediaFileStats::TrackStats audioTrack(Range<long long> range, int channels) {
  return audioTrackStats(range, kRate, 48000, 16, channels);
}

MediaFileStats::TrackStats otherTrack(Range<long long> range) {
  MediaFileStats::TrackStats stats = videoTrackStats(range, kRate);
  // Only the type is replaced; the range, the rate and the rest stay those of a video track.
  stats.type = static_cast<MediaFileStats::TrackType>(7);
  return stats;
}

}  // namespace Orvanta::testing
