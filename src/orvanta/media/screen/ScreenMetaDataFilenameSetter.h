#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ScreenMetaData;

// Decides which stream a metadata file belongs to. One setter is installed process-wide
// (`ScreenMetaData::setFilenameSetter`); every new metadata object asks it for its default
// file names, and `ScreenMetaData::setFilename` hands it each file of a recording. The
// built-in one is `MacScreenMetaDataFilenameSetter`; a host may install its own.
class ORVANTA_EXPORT ScreenMetaDataFilenameSetter {
 public:
  virtual ~ScreenMetaDataFilenameSetter();

  // Gives a new metadata object its default file names.
  virtual void setDefaultFilenames(ScreenMetaData& metaData) const = 0;
  // Assigns the file at `path` to the stream it holds, through the stream's file-name setter;
  // a file of no known stream changes nothing.
  virtual void setFilename(ScreenMetaData& metaData, std::string const& path) const = 0;
};

}  // namespace Orvanta
