#pragma once

#include <string>

namespace Orvanta {

// Rewrites a text; XMLOptions uses one to rewrite file paths before they are written.
class StringModifier {
 public:
  virtual ~StringModifier();

  virtual std::string modify(std::string const& text) const = 0;
};

}  // namespace Orvanta
