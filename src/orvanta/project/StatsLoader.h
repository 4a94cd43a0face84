#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class MediaFileStats;

// What reads a media file's statistics. The host implements it and registers its loaders
// with `MediaFileStats::addStatsLoader` before it loads files; the library never deletes a
// loader, so a registered one must stay alive for as long as the library is loaded.
class ORVANTA_EXPORT StatsLoader {
 public:
  virtual ~StatsLoader();
  // Whether this loader reads `filename`. Must not change anything.
  virtual bool canOpenFile(std::string const& filename) = 0;
  // Fills `stats`, whose file name is already `filename`, whose track list is empty and
  // whose rectangle is zero, through `setRect`, `addTrackStats` and, if it wishes,
  // `setFilename`. Called only on a loader that answered `canOpenFile` with true.
  virtual void loadStats(std::string const& filename, MediaFileStats* stats) = 0;
};

}  // namespace Orvanta
