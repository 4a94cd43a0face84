// The UTF-8/UTF-16 converter never fails: any bytes convert, and converting the result back
// and forth again changes nothing (ill-formed input is replaced once, then stays).
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "orvanta/foundation/EncodingConverter.h"

using namespace Orvanta;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  EncodingConverter const& converter = *EncodingConverter::instance();
  std::string const text = OrvantaFuzz::textOf(data, size);
  std::vector<std::uint32_t> const units = converter.utf8ToCodeUnits(text);
  std::string const utf8 = converter.codeUnitsToUtf8(units);
  OrvantaFuzz::check(converter.utf8ToCodeUnits(utf8) == units, "UTF-8 to UTF-16 is stable");

  std::vector<std::uint32_t> raw(size / 2);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    raw[i] = static_cast<std::uint32_t>(data[2 * i]) | static_cast<std::uint32_t>(data[2 * i + 1])
                                                           << 8;
  }
  std::string const fromUnits = converter.codeUnitsToUtf8(raw);
  OrvantaFuzz::check(converter.codeUnitsToUtf8(converter.utf8ToCodeUnits(fromUnits)) == fromUnits,
                     "UTF-16 to UTF-8 is stable");
  return 0;
}
