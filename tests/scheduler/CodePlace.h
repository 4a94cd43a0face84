#pragma once

namespace Orvanta::testing {

// Where in the source a scheduled step is taken: made by default where a function that takes one
// as its last argument is called (as `CodePlace()` would be, which not every
// compiler the library builds with offers).
struct CodePlace {
  constexpr CodePlace(char const* file = __builtin_FILE(), int line = __builtin_LINE())
      : file(file), line(line) {}

  char const* file;
  int line;
};

}  // namespace Orvanta::testing
