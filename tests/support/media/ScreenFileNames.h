/*
 * Collects the file names that a `ScreenMetaData` reports into one vector, so they can be compared
 * or walked together.
 */
#pragma once

#include <string>
#include <vector>

#include "orvanta/media/screen/ScreenMetaData.h"

namespace Orvanta::testing {

// The twelve file names, in stream order.
inline std::vector<std::string> fileNames(ScreenMetaData const& metaData) {
  // Only the position tells which stream a name belongs to: index 0 is the caret location, index
  // 11 the slide comments.
  return {metaData.caretLocationFilename(),
          metaData.cursorActionFilename(),
          metaData.cursorImagePathFilename(),
          metaData.cursorLocationFilename(),
          metaData.recordedCursorOpacityFilename(),
          metaData.dirtyRectsFilename(),
          metaData.keyboardActionFilename(),
          metaData.recordingRegionFilename(),
          metaData.topmostWindowCoordinatesFilename(),
          metaData.slideTitlesFilename(),
          metaData.slideTextsFilename(),
          metaData.slideCommentsFilename()};
}

}  // namespace Orvanta::testing
