#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// The file a file-backed media shows: the name of its file, and the name of the file that
// contains its data (for most media the same file).
class ORVANTA_EXPORT FileRepresentation {
 public:
  virtual ~FileRepresentation();

  virtual std::string fileName() const = 0;
  virtual std::string containerFileName() const = 0;
};

}  // namespace Orvanta
