// Runs a program where the kernel refuses `membarrier`, as some sandboxes do: the read lock's
// writers can then not fence every thread, and readers count themselves with read-modify-writes
// instead. A seccomp filter answers the system call with ENOSYS for this process and what it
// runs; the program checks that the call is refused, then runs the other in its place.
//
//   orvanta_without_membarrier PROGRAM [ARGUMENT...]

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "membarrier_filter.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: orvanta_without_membarrier PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  if (!Orvanta::testing::refuseMembarrier(Orvanta::testing::MembarrierRefusal::kEverything)) {
    std::perror("installing the seccomp filter");
    return 1;
  }
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_QUERY, 0U, 0) != -1 || errno != ENOSYS) {
    std::fputs("membarrier still answers under the filter\n", stderr);
    return 1;
  }
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 1;
}
