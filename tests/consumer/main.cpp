// A host that includes the installed umbrella header and calls the installed library.
#include <cstring>
#include <iostream>
#include <sstream>

#include "orvanta/Orvanta.h"

namespace {

// Read while the host's globals are initialised, before main: the effect vocabulary and the
// effect library are usable from there.
bool const cursorEffectKnownAtLoad =
    Orvanta::EffectLibrary::instance()->isCursorEffectName(Orvanta::EffectDef::winCursorEffectName);

}  // namespace

int main() {
  if (!cursorEffectKnownAtLoad) {
    std::cerr << "the cursor effect was not found while the host was loading\n";
    return 1;
  }
  try {
    throw Orvanta::IndexException(3);
  } catch (Orvanta::OrvantaException const& e) {
    if (std::strcmp(e.what(), "Invalid index:3") != 0) {
      std::cerr << "unexpected message: " << e.what() << '\n';
      return 1;
    }
  }
  std::ostringstream text;
  Orvanta::RationalTime const end = Orvanta::RationalTime(1, 3) + Orvanta::RationalTime(1, 6);
  text << Orvanta::Range<Orvanta::RationalTime>(Orvanta::RationalTime(0), end);
  if (text.str() != "(0/1,1/2)") {
    std::cerr << "unexpected range text: " << text.str() << '\n';
    return 1;
  }
  std::cout << "consumer ok\n";
  return 0;
}
