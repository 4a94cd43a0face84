#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// Converts between UTF-8 text, the library's text encoding, and the sequence of its UTF-16
// code units, each widened to 32 bits. A character beyond the Basic Multilingual Plane is two
// units (a high surrogate, then a low one). Conversions never fail: ill-formed input is
// replaced by U+FFFD. Both directions take their whole input, zero bytes and units included.
class ORVANTA_EXPORT EncodingConverter {
 public:
  virtual ~EncodingConverter();

  // The UTF-16 code units of `text`. Each maximal ill-formed subpart of the UTF-8 input
  // becomes one U+FFFD unit.
  virtual std::vector<std::uint32_t> utf8ToCodeUnits(std::string const& text) const = 0;

  // The UTF-8 text of `units`. Only the low 16 bits of each element count (0x1F600 is the
  // unit 0xF600); a surrogate that is not part of a high-low pair becomes U+FFFD.
  virtual std::string codeUnitsToUtf8(std::vector<std::uint32_t> const& units) const = 0;

  // The process-wide converter, made on first use and never destroyed; not owned by the
  // caller. Safe to call from any thread.
  static EncodingConverter* instance();
};

}  // namespace Orvanta
