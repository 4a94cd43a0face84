#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

class MediaFileStats;

// A host's filter on the files a source bin loads. The bin asks its sentries in the order they
// were added and refuses a file at the first that does not accept it.
class ORVANTA_EXPORT SourceBinSentry {
 public:
  virtual ~SourceBinSentry();
  // The name written in the bin's refusal line.
  virtual std::string name() const = 0;
  // Whether a file with these statistics may enter the bin.
  virtual bool accept(MediaFileStats const* stats) = 0;
};

}  // namespace Orvanta
