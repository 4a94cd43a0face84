#pragma once

// The project lock's check of its own invariants (the counts and states that
// `ReadWriteMutex.h` lists). A build configured with ORVANTA_LOCK_CHECKS, as the sanitizer and
// thread builds are, tests each where the lock changes state and aborts, naming the invariant,
// when one does not hold; any other build compiles the checks away without evaluating them.
#if defined(ORVANTA_LOCK_CHECKS)
#define ORVANTA_LOCK_INVARIANT(condition) \
  ((condition) ? static_cast<void>(0)     \
               : ::Orvanta::detail::lockInvariantBroken(#condition, __FILE__, __LINE__))
#else
#define ORVANTA_LOCK_INVARIANT(condition) static_cast<void>(sizeof(!(condition)))
#endif

#if defined(ORVANTA_LOCK_CHECKS)
#include "orvanta/foundation/Export.h"

namespace Orvanta::detail {

// Tells on the standard error that `condition`, at `file`:`line`, does not hold, and aborts.
[[noreturn]] ORVANTA_EXPORT void lockInvariantBroken(char const* condition, char const* file,
                                                     int line);

}  // namespace Orvanta::detail
#endif
