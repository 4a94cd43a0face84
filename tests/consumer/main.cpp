// A host that includes the installed umbrella header and calls the installed library.
#include <cstring>
#include <iostream>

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
  std::cout << "consumer ok\n";
  return 0;
}
