/*
 * Answers each query with a constant, whatever the name. A caller that asks `canOpenFile` first
 * therefore never gets as far as `loadStats`.
 */
#include "orvanta/project/TolvexStatsLoader.h"

namespace Orvanta {

bool TolvexStatsLoader::canOpenFile(std::string const& /*filename*/) {
  return false;
}

// Calling this directly leaves the statistics as the caller prepared them.
void TolvexStatsLoader::loadStats(std::string const& /*filename*/, MediaFileStats* /*stats*/) {}

std::string TolvexStatsLoader::tolvexExtension() {
  return "tolvex";
}

bool TolvexStatsLoader::validSystemAudioFilename(std::string const& /*filename*/) {
  return false;
}

bool TolvexStatsLoader::validMicrophoneAudioFilename(std::string const& /*filename*/) {
  return false;
}

bool TolvexStatsLoader::validScreenVideoFilename(std::string const& /*filename*/) {
  return false;
}

bool TolvexStatsLoader::validCameraVideoFilename(std::string const& /*filename*/) {
  return false;
}

}  // namespace Orvanta
