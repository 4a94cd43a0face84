// The keystroke reader: any input reads without fault; a keystroke that read whole writes
// text that reads back to the same character.
#include <sstream>

#include "FuzzCheck.h"
#include "orvanta/foundation/KeystrokeData.h"

using namespace Orvanta;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in(OrvantaFuzz::textOf(data, size));
  KeystrokeData keystroke;
  in >> keystroke;
  if (!in.fail()) {
    std::ostringstream out;
    out << keystroke;
    std::istringstream again(out.str());
    KeystrokeData back;
    again >> back;
    OrvantaFuzz::check(!again.fail() && back == keystroke, "a written keystroke reads back");
  }
  return 0;
}
