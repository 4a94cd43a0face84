#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/project/StatsLoader.h"

namespace Orvanta {

// The loader of the screen-recording container. It declines every file, and its name tests
// accept none; nothing in the library registers it.
class ORVANTA_EXPORT TolvexStatsLoader : public StatsLoader {
 public:
  TolvexStatsLoader() = default;
  // False.
  bool canOpenFile(std::string const& filename) override;
  // Does nothing.
  void loadStats(std::string const& filename, MediaFileStats* stats) override;

  // "tolvex", the container's file extension without a dot.
  static std::string tolvexExtension();
  // False for every name.
  static bool validSystemAudioFilename(std::string const& filename);
  static bool validMicrophoneAudioFilename(std::string const& filename);
  static bool validScreenVideoFilename(std::string const& filename);
  static bool validCameraVideoFilename(std::string const& filename);
};

}  // namespace Orvanta
