#pragma once

namespace Orvanta::testing {

// How the kernel is made to answer `membarrier`, the system call behind the read lock's
// process-wide fence.
enum class MembarrierRefusal {
  // Every command fails with ENOSYS, as in a sandbox that filters the call out.
  kEverything,
  // The query answers as the kernel does; every other command fails with EINVAL, as the
  // expedited ones do on a kernel that lacks them (Linux before 4.14, whose query does not list
  // them either).
  kAllButTheQuery,
};

// Installs a seccomp filter that answers `membarrier` as `refusal` says, for this process and
// every process it starts or runs, for good. False when the kernel refuses the filter.
[[nodiscard]] bool refuseMembarrier(MembarrierRefusal refusal);

}  // namespace Orvanta::testing
