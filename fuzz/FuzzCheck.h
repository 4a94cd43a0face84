#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// What every reader target shares: the input as text and a property check that stops the run
// loudly, so the fuzzer records the input that broke it.
namespace OrvantaFuzz {

inline std::string textOf(std::uint8_t const* data, std::size_t size) {
  return std::string(reinterpret_cast<char const*>(data), size);
}

inline void check(bool holds, char const* what) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace OrvantaFuzz
