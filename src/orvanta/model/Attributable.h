#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// An object that writes an "<Attributes>" block: it tells how many attribute elements the
// block holds, and writes no block when the answer is 0. Media, tracks and mixers are
// attributable; their common base answers 1 (the ident) unless a kind says otherwise.
class ORVANTA_EXPORT Attributable {
 public:
  virtual ~Attributable();

  virtual int numAttributes() const = 0;
};

}  // namespace Orvanta
