// Language codes: the reader and the code check refuse only with their documented
// exceptions, and a language that read writes text that reads back to the same language.
#include <sstream>
#include <stdexcept>

#include "FuzzCheck.h"
#include "orvanta/foundation/Language.h"
#include "orvanta/foundation/OrvantaException.h"

using namespace Orvanta;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text = OrvantaFuzz::textOf(data, size);
  try {
    Language::isValidCode(text);
  } catch (std::runtime_error const&) {
    OrvantaFuzz::check(text.size() != 2, "a two-byte code is always answered");
  }
  Language language;
  try {
    std::istringstream in(text);
    in >> language;
  } catch (OrvantaException const&) {
    return 0;
  } catch (std::runtime_error const&) {
    return 0;
  }
  std::ostringstream out;
  out << language;
  std::istringstream again(out.str());
  Language back;
  again >> back;
  OrvantaFuzz::check(back == language, "a written language reads back");
  return 0;
}
