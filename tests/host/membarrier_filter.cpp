/*
 * Builds a small seccomp BPF program that makes the kernel answer one system call with an error,
 * and installs it on the calling thread. The program runs top to bottom for every system call, so
 * calls from another architecture and other call numbers are let through before the command is
 * looked at.
 */
#include "membarrier_filter.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/membarrier.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace Orvanta::testing {
namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no seccomp architecture known for this machine"
#endif

// The low 32 bits of the call's first argument, its command, on these little-endian machines.
constexpr unsigned kCommand = offsetof(seccomp_data, args[0]);

}  // namespace

bool refuseMembarrier(MembarrierRefusal refusal) {
  // Jump counts are instructions to skip, for a match and then for a mismatch: a match skips the
  // ALLOW below it. The architecture comes first because call numbers differ between
  // architectures.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_membarrier, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  unsigned error = ENOSYS;
  if (refusal == MembarrierRefusal::kAllButTheQuery) {
    error = EINVAL;
    // Here the counts are reversed: the query falls into ALLOW, while other commands skip it and
    // reach the error return appended last.
    filter.insert(filter.end(), {
                                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kCommand),
                                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, MEMBARRIER_CMD_QUERY, 0, 1),
                                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                                });
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error));
  sock_fprog const program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Must come first: without it an unprivileged process may not install a filter.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace Orvanta::testing
