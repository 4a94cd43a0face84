#pragma once

namespace Orvanta::detail {

// A memory fence run on every thread of the process at once, by the kernel (Linux's
// `membarrier`): a thread that pays for it lets many others order their own stores and loads
// with no more than a compiler barrier. Where the kernel cannot, `enable` says so and the
// threads fence for themselves.
struct ProcessFence {
  // Whether `run` is available from now on; asks the kernel once to allow it.
  static bool enable();
  // A full fence on every thread of the process that is running, and the caller's own. Only
  // after `enable` returned true.
  static void run();
};

}  // namespace Orvanta::detail
