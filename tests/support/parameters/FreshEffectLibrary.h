#pragma once

#include <memory>

#include "orvanta/effects/library/EffectLibrary.h"

namespace Orvanta {

namespace detail {

// The library's test door: the one place outside the library that may construct it.
struct EffectLibraryAccess {
  static std::unique_ptr<EffectLibrary> make() {
    return std::unique_ptr<EffectLibrary>(new EffectLibrary());
  }
};

}  // namespace detail

namespace testing {

// An effect library of the test's own, holding the built-in catalogue: what a test adds to it
// is seen by no other test, unlike additions to EffectLibrary::instance().
inline std::unique_ptr<EffectLibrary> freshEffectLibrary() {
  return detail::EffectLibraryAccess::make();
}

}  // namespace testing

}  // namespace Orvanta
