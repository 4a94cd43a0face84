#pragma once

#include <memory>
#include <utility>

namespace Orvanta::detail {

// The making of `immortal`'s object, out of line, so that the calls after the first stay a few
// instructions.
template <typename T, typename Made, typename... Arguments>
[[gnu::noinline, gnu::cold]] std::shared_ptr<T> const* makeImmortal(Arguments&&... arguments) {
  return new std::shared_ptr<T>(std::make_shared<Made>(std::forward<Arguments>(arguments)...));
}

// The one process-wide `Made` held as a `T`, made from `arguments` on the first call (safely,
// from any thread; later calls' arguments are not used) and never destroyed, so that objects
// still in use while the host's static objects die find it. Handed out as the pointer that owns
// it, so that a caller that only uses it copies no reference count, which every thread would
// write. Call it from a source file of the library, so that the library holds the only instance.
template <typename T, typename Made = T, typename... Arguments>
std::shared_ptr<T> const& immortal(Arguments&&... arguments) {
  static std::shared_ptr<T> const* const shared =
      makeImmortal<T, Made>(std::forward<Arguments>(arguments)...);
  return *shared;
}

}  // namespace Orvanta::detail
