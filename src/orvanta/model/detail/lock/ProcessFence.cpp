#include "orvanta/model/detail/lock/ProcessFence.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Orvanta::detail {

#if defined(__linux__)

namespace {

long membarrier(int command) {
  return syscall(SYS_membarrier, command, 0U, 0);
}

}  // namespace

bool ProcessFence::enable() {
  long const supported = membarrier(MEMBARRIER_CMD_QUERY);
  return supported > 0 && (supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
         membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

void ProcessFence::run() {
  if (membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) {
    return;
  }
  // A process made by `fork` may have to ask again.
  if (errno == EPERM && membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
      membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) {
    return;
  }
  // Readers rely on this fence alone; going on without it could let a writer in beside them.
  std::fputs("Orvanta: the kernel refused a process-wide memory fence it had allowed\n", stderr);
  std::abort();
}

#else

bool ProcessFence::enable() {
  return false;
}

void ProcessFence::run() {
  std::abort();  // never called: `enable` said no
}

#endif

}  // namespace Orvanta::detail
