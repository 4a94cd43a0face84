#pragma once

namespace Orvanta::testing {

// Where a test helper was called from, for the failures it records: the default argument
// `CallSite where = CallSite::current()` gives the line of the helper's caller, as
// `std::source_location::current()` does. (Clang 14 cannot make a `std::source_location` with
// libstdc++ 12, and the sanitizer builds use clang.)
class CallSite {
 public:
  static constexpr CallSite current(char const* file = __builtin_FILE(),
                                    int line = __builtin_LINE()) noexcept {
    return CallSite(file, line);
  }

  constexpr char const* file_name() const noexcept { return file_; }
  constexpr int line() const noexcept { return line_; }

 private:
  constexpr CallSite(char const* file, int line) noexcept : file_(file), line_(line) {}

  char const* file_;
  int line_;
};

}  // namespace Orvanta::testing
