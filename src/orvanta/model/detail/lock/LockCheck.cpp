#include "orvanta/model/detail/lock/LockCheck.h"

#if defined(ORVANTA_LOCK_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace Orvanta::detail {

void lockInvariantBroken(char const* condition, char const* file, int line) {
  std::fprintf(stderr, "%s:%d: project lock invariant broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace Orvanta::detail
#endif
