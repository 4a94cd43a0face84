// The caption reader takes a length from its input and then that many raw bytes: any input
// reads without fault or outsized allocation, and a caption that read whole writes text that
// reads back to the same caption.
#include <sstream>

#include "FuzzCheck.h"
#include "orvanta/foundation/CaptionData.h"

using namespace Orvanta;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in(OrvantaFuzz::textOf(data, size));
  CaptionData caption;
  in >> caption;
  OrvantaFuzz::check(caption.text().size() <= size, "the text comes from the input");
  if (!in.fail()) {
    std::ostringstream out;
    out << caption;
    std::istringstream again(out.str());
    CaptionData back;
    again >> back;
    OrvantaFuzz::check(!again.fail() && back == caption, "a written caption reads back");
  }
  return 0;
}
