/*
 * Builds sources from statistics written by hand, so no media file has to be read. The track
 * helpers fill in one TrackStats each, and statsSource() adds them in the given order to a file
 * description with a 640 by 480 rectangle. Track ranges and the project share one edit rate.
 */
#include "support/StatsSource.h"

#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/project/Source.h"

namespace Orvanta::testing {

namespace {

// Used for the ranges as well as for the project, so a range counts units of the project's own
// edit rate.
UnsignedRational const kRate(30);

class FixedEditRate : public ProjectEditRate {
 public:
  UnsignedRational editRate() const override { return kRate; }
};

MediaFileStats::TrackStats track(MediaFileStats::TrackType type, Range<long long> range) {
  MediaFileStats::TrackStats stats;
  stats.type = type;
  stats.range = range;
  stats.rangeEditRate = kRate;
  return stats;
}

}  // namespace

std::shared_ptr<ProjectEditRate const> const& statsEditRate() {
  // Created on the first call and deliberately not deleted, so the returned reference stays valid
  // even while other static objects are being destroyed.
  static auto const* const rate =
      new std::shared_ptr<ProjectEditRate const>(std::make_shared<FixedEditRate>());
  return *rate;
}

std::shared_ptr<Source> statsSource(std::weak_ptr<ThreadSafe const> project,
                                    std::vector<MediaFileStats::TrackStats> const& tracks,
                                    std::string const& filename) {
  static auto const* const rate =
      new std::shared_ptr<ProjectEditRate const>(std::make_shared<FixedEditRate>());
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
  MediaFileStats::TrackStats stats = track(MediaFileStats::TrackType::Video, range);
  stats.rect = rect;
  stats.filename = filename;
  return stats;
}

MediaFileStats::TrackStats stillTrack(Rect<int> rect) {
  MediaFileStats::TrackStats stats =
      track(MediaFileStats::TrackType::StillImage, Range<long long>(0, 1));
  stats.rect = rect;
  return stats;
}

MediaFileStats::TrackStats audioTrack(Range<long long> range, int channels) {
  MediaFileStats::TrackStats stats = track(MediaFileStats::TrackType::Audio, range);
  // The range still counts in kRate and not in samples: at 48000 and 30 per second, one unit spans
  // 1600 samples.
  stats.sampleRate = UnsignedRational(48000);
  stats.bitDepth = 16;
  stats.numChannels = channels;
  return stats;
}

MediaFileStats::TrackStats otherTrack(Range<long long> range) {
  return track(static_cast<MediaFileStats::TrackType>(7), range);
}

}  // namespace Orvanta::testing
