#pragma once

#include <string>

#include "orvanta/foundation/Export.h"
#include "orvanta/media/screen/ScreenMetaDataFilenameSetter.h"

namespace Orvanta {

// The built-in filename setter: it knows the stream files by their fixed names.
class ORVANTA_EXPORT MacScreenMetaDataFilenameSetter : public ScreenMetaDataFilenameSetter {
 public:
  ~MacScreenMetaDataFilenameSetter() override;

  // Names "cursorImageData.dat" as the recorded cursor opacity's file, nothing else.
  void setDefaultFilenames(ScreenMetaData& metaData) const override;

  // Compares the last element of `path` (either separator; a path ending in one has the last
  // element ".") exactly, letter case included, with the known names and hands the whole path,
  // unchanged, to the matching stream's setter:
  //   dirtyrect.dat        dirtyRects             keyboardaction.dat  keyboardAction
  //   frontmost.dat        topmostWindowCoord.    cursoraction.dat    cursorAction
  //   cursorlocation.dat   cursorLocation         recordingregion.dat recordingRegion
  //   slideTitles.dat      slideTitles            slideTexts.dat      slideTexts
  //   slideNotes.dat       slideComments          cursorImageData.dat cursorImagePath
  // Any other name changes nothing and reports nothing.
  void setFilename(ScreenMetaData& metaData, std::string const& path) const override;
};

}  // namespace Orvanta
