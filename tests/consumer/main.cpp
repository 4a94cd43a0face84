// A host that includes the installed umbrella header and calls the installed library.
#include <cstring>
#include <iostream>
#include <sstream>

#include "orvanta/Orvanta.h"

int main() {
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
