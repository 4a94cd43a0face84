#pragma once

#include <memory>

namespace Orvanta::detail {

// The one process-wide `Made` (default-constructed) held as a `T`, made on the first call
// (safely, from any thread) and never destroyed, so that objects still in use while the
// host's static objects die find it. Handed out as the pointer that owns it, so that a caller
// that only uses it copies no reference count, which every thread would write. Call it from a
// source file of the library, so that the library holds the only instance.
template <typename T, typename Made = T>
std::shared_ptr<T> const& immortal() {
  static auto const* const shared = new std::shared_ptr<T>(std::make_shared<Made>());
  return *shared;
}

}  // namespace Orvanta::detail
