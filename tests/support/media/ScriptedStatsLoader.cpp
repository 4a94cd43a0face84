/*
 * Serves media statistics from a table filled by the test, swaps the process-wide loader registry
 * for the length of a scope, and builds track records to put in the table.
 */
#include "support/media/ScriptedStatsLoader.h"

#include <utility>

#include "orvanta/project/detail/StatsLoaderRegistry.h"

namespace Orvanta::testing {

void ScriptedStatsLoader::setFile(std::string const& filename, File file) {
  files_[filename] = std::move(file);
}

void ScriptedStatsLoader::forget(std::string const& filename) {
  files_.erase(filename);
}

bool ScriptedStatsLoader::canOpenFile(std::string const& filename) {
  // Counted before the lookup, so declined files count as well.
  ++canOpenCalls_;
  return files_.contains(filename);
}

void ScriptedStatsLoader::loadStats(std::string const& filename, MediaFileStats* stats) {
  ++loadCalls_;
  // `at` throws `std::out_of_range` for a file not in the table, with the call already counted and
  // `stats` untouched.
  File const& file = files_.at(filename);
  stats->setRect(file.rect);
  for (auto const& track : file.tracks) {
    stats->addTrackStats(track);
  }
}

// The registry is emptied while its old content is saved, before the given loaders are added, so
// `saved_` never contains this scope's additions.
ScopedStatsLoaders::ScopedStatsLoaders(std::initializer_list<StatsLoader*> loaders)
    : saved_(std::exchange(detail::statsLoaders(), {})) {
  for (StatsLoader* loader : loaders) {
    MediaFileStats::addStatsLoader(loader);
  }
}

ScopedStatsLoaders::~ScopedStatsLoaders() {
  // Replaces the whole set, which also drops loaders registered by others during the scope.
  detail::statsLoaders() = std::move(saved_);
}

MediaFileStats::TrackStats videoTrackStats(Range<long long> range, UnsignedRational rate,
                                           Rect<int> rect) {
  MediaFileStats::TrackStats track;
  track.range = range;
  track.rangeEditRate = rate;
  track.type = MediaFileStats::TrackType::Video;
  track.rect = rect;
  return track;
}

MediaFileStats::TrackStats stillTrackStats(Range<long long> range, UnsignedRational rate,
                                           Rect<int> rect) {
  // A still image record differs from a video record only in its type.
  MediaFileStats::TrackStats track = videoTrackStats(range, rate, rect);
  track.type = MediaFileStats::TrackType::StillImage;
  return track;
}

MediaFileStats::TrackStats audioTrackStats(Range<long long> range, UnsignedRational rate,
                                           std::uint32_t sampleRate, int bitDepth,
                                           int numChannels) {
  MediaFileStats::TrackStats track;
  track.range = range;
  track.rangeEditRate = rate;
  track.type = MediaFileStats::TrackType::Audio;
  track.sampleRate = UnsignedRational(sampleRate);
  track.bitDepth = bitDepth;
  track.numChannels = numChannels;
  return track;
}

}  // namespace Orvanta::testing
