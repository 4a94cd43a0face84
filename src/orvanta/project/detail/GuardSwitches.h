#pragma once

namespace Orvanta::detail {

// The process-wide switches of the add-media guard; plain values for the thread that runs
// commands.
struct GuardSwitches {
  // Whether the guard `AddMediaGuard::instance` makes is a `FalseGuard`.
  static bool isTestRunner;
  // Whether a `FalseGuard` checks for real (a `ScopedFalseGuardUsesRealGuard` is alive).
  static bool falseGuardUsesRealGuard;
};

}  // namespace Orvanta::detail
