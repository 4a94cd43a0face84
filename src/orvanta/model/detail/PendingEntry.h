#pragma once

namespace Orvanta {
class Subject;
}

namespace Orvanta::detail {

// A subject's place in the list of subjects waiting for the notification delay's flush,
// guarded by the notify mutex. It lives in the subject's delayed observer list, so that
// deferring a subject never allocates.
struct PendingEntry {
  Subject const* subject = nullptr;
  PendingEntry* previous = nullptr;
  PendingEntry* next = nullptr;
  bool linked = false;
};

}  // namespace Orvanta::detail
