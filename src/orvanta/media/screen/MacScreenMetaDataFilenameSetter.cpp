/*
 * Routes the stream files of a screen recording to the matching setters of a `ScreenMetaData`,
 * judging each path by its last element alone. It keeps no state of its own: every result goes
 * into the metadata passed in.
 */
#include "orvanta/media/screen/MacScreenMetaDataFilenameSetter.h"

#include <array>
#include <utility>

#include "orvanta/foundation/PathUtil.h"
#include "orvanta/media/screen/ScreenMetaData.h"

namespace Orvanta {

MacScreenMetaDataFilenameSetter::~MacScreenMetaDataFilenameSetter() = default;

// Sets the opacity stream, whereas `setFilename` sends a path with this same file name to the
// cursor image path.
void MacScreenMetaDataFilenameSetter::setDefaultFilenames(ScreenMetaData& metaData) const {
  metaData.setRecordedCursorOpacityFilename("cursorImageData.dat");
}

void MacScreenMetaDataFilenameSetter::setFilename(ScreenMetaData& metaData,
                                                  std::string const& path) const {
  using Setter = void (ScreenMetaData::*)(std::string const&);
  // In the order the names are compared.
  static constexpr std::array<std::pair<char const*, Setter>, 10> kKnownFiles = {{
      {"dirtyrect.dat", &ScreenMetaData::setDirtyRectsFilename},
      {"keyboardaction.dat", &ScreenMetaData::setKeyboardActionFilename},
      {"frontmost.dat", &ScreenMetaData::setTopmostWindowCoordinatesFilename},
      {"cursoraction.dat", &ScreenMetaData::setCursorActionFilename},
      {"cursorlocation.dat", &ScreenMetaData::setCursorLocationFilename},
      {"recordingregion.dat", &ScreenMetaData::setRecordingRegionFilename},
      {"slideTitles.dat", &ScreenMetaData::setSlideTitlesFilename},
      {"slideTexts.dat", &ScreenMetaData::setSlideTextsFilename},
      {"slideNotes.dat", &ScreenMetaData::setSlideCommentsFilename},
      {"cursorImageData.dat", &ScreenMetaData::setCursorImagePathFilename},
  }};
  std::string const element = PathUtil::lastElement(path);
  // For "rec/cursoraction.dat" the element "cursoraction.dat" matches the fourth entry, and its
  // setter gets the full path. The names are all different, so at most one entry matches.
  for (auto const& [name, setter] : kKnownFiles) {
    if (element == name) {
      (metaData.*setter)(path);
      return;
    }
  }
}

}  // namespace Orvanta
