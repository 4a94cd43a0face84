/*
 * Copies by pointer and length, so zero bytes inside the text are kept.
 */
#include "orvanta/foundation/ConstText.h"

namespace Orvanta {

ConstText::operator std::string() const {
  return std::string(data(), size());
}

}  // namespace Orvanta
