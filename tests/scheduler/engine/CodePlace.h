#pragma once

namespace Orvanta::testing {

// Where in the source a scheduled step is taken: made by default where a function that takes one
// as its last argument is called (as `std::source_location::current()` would be, which not every
// compiler the library builds with offers).
struct CodePlace {
  constexpr CodePlace(char const* file = __builtin_FILE(), int line = __builtin_LINE())
      : file(file), line(line) {}

  // No place: a step the scheduler takes for a thread (its start, its end, a store becoming
  // visible), which no line of code asks for.
  static constexpr CodePlace none() { return CodePlace(nullptr, 0); }

  char const* file;
  int line;
};

}  // namespace Orvanta::testing
