#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Which file a file-backed media shows: the file of its source track, and the file that holds
// the whole source (the container). Both are the same for a single-file source.
class ORVANTA_EXPORT FileRepresentation {
 public:
  virtual ~FileRepresentation();

  // The file of the media's source track; the container's file when the track names none.
  virtual std::string fileName() const = 0;
  // The file of the whole source.
  virtual std::string containerFileName() const = 0;
};

}  // namespace Orvanta
