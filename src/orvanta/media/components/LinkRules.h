#pragma once

#include "orvanta/foundation/Export.h"

namespace Orvanta {

// How a holder of links answers beside forwarding to its `LinkCollection`: a set of the flags
// below, named by one of the sets after them.
enum class ORVANTA_EXPORT LinkRules : unsigned {
  // `addLink`, `removeLink` and `restoreLink` report the holder's change once they succeed.
  kReportsLinks = 1U << 0U,
  // `joinLinkGroup` does.
  kReportsJoin = 1U << 1U,
  // `isLinked` takes the project's read lock.
  kLockedIsLinked = 1U << 2U,
  // The const `linkBegin` and `linkEnd` take it while they make the iterator (which keeps it
  // while it lives, whatever the rule).
  kLockedIterators = 1U << 3U,

  // Nothing reported, nothing locked but by the iterators (a group).
  kQuiet = 0U,
  // The changes of one link reported, the iterators made under the lock (a media).
  kLinksReported = kReportsLinks | kLockedIterators,
  // Every change reported, every read under the lock (a unified media).
  kAllReportedAndLocked = kReportsLinks | kReportsJoin | kLockedIsLinked | kLockedIterators,
};

}  // namespace Orvanta
