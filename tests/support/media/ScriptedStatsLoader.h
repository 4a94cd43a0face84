#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/model/ProjectEditRate.h"
#include "orvanta/project/MediaFileStats.h"
#include "orvanta/project/StatsLoader.h"

namespace Orvanta::testing {

// A host's stats loader that knows the files it was told of: it accepts exactly those and
// fills their statistics from the table. It counts how often it is asked.
class ScriptedStatsLoader : public StatsLoader {
 public:
  struct File {
    Rect<int> rect;
    std::vector<MediaFileStats::TrackStats> tracks;
  };

  // Accepts `filename` from now on and describes it by `file`.
  void setFile(std::string const& filename, File file);
  // Declines `filename` from now on.
  void forget(std::string const& filename);

  bool canOpenFile(std::string const& filename) override;
  void loadStats(std::string const& filename, MediaFileStats* stats) override;

  int canOpenCalls() const { return canOpenCalls_; }
  int loadCalls() const { return loadCalls_; }

 private:
  std::map<std::string, File> files_;
  int canOpenCalls_ = 0;
  int loadCalls_ = 0;
};

// Takes every loader out of the process-wide registry while it lives, registers the given
// ones, and puts the registry back as it was when it dies, so each test sees only its own.
class ScopedStatsLoaders {
 public:
  explicit ScopedStatsLoaders(std::initializer_list<StatsLoader*> loaders = {});
  ~ScopedStatsLoaders();
  ScopedStatsLoaders(ScopedStatsLoaders const&) = delete;
  ScopedStatsLoaders& operator=(ScopedStatsLoaders const&) = delete;

 private:
  std::set<StatsLoader*> saved_;
};

// A project's edit rate that never changes.
class FixedEditRate : public ProjectEditRate {
 public:
  explicit FixedEditRate(UnsignedRational rate) : rate_(rate) {}
  UnsignedRational editRate() const override { return rate_; }

 private:
  UnsignedRational rate_;
};

// Track records as a loader fills them.
MediaFileStats::TrackStats videoTrackStats(Range<long long> range, UnsignedRational rate,
                                           Rect<int> rect = Rect<int>(0, 0, 640, 480));
MediaFileStats::TrackStats stillTrackStats(Range<long long> range, UnsignedRational rate,
                                           Rect<int> rect = Rect<int>(0, 0, 640, 480));
MediaFileStats::TrackStats audioTrackStats(Range<long long> range, UnsignedRational rate,
                                           std::uint32_t sampleRate = 48000, int bitDepth = 16,
                                           int numChannels = 2);

}  // namespace Orvanta::testing
