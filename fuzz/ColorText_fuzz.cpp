// The colour reader: any input reads without fault, and the text a read colour writes reads
// back to a colour that writes the same text.
#include <sstream>

#include "FuzzCheck.h"
#include "orvanta/foundation/Color.h"

using namespace Orvanta;

namespace {

std::string textOf(Color const& color) {
  std::ostringstream out;
  out << color;
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in(OrvantaFuzz::textOf(data, size));
  Color color;
  in >> color;
  std::string const written = textOf(color);
  std::istringstream again(written);
  Color back;
  again >> back;
  OrvantaFuzz::check(!again.fail(), "a written colour reads");
  OrvantaFuzz::check(textOf(back) == written, "a written colour reads to the same text");
  return 0;
}
