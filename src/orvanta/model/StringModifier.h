#pragma once

#include <string>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Rewrites a text; XMLOptions uses one to rewrite file paths before they are written.
class ORVANTA_EXPORT StringModifier {
 public:
  virtual ~StringModifier();

  virtual std::string modify(std::string const& text) const = 0;
};

}  // namespace Orvanta
