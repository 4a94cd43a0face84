#pragma once

#include "orvanta/model/NotifyDelay.h"
#include "orvanta/project/UpdateQueue.h"

namespace Orvanta::detail {

// What the project opens around a command, an undo, a redo or a restore: an update scope of
// its queue, then a notification delay. They end in the other order: the delay (held-back
// notifications go out), then the scope (queued update commands run, when it is the
// outermost). Each end is explicit, so that what observers or update commands throw reaches
// the caller instead of leaving a destructor during unwinding. Opening one allocates nothing,
// so that a rollback can open one however little memory is left.
class CommandScope {
 public:
  explicit CommandScope(UpdateQueue& queue);
  // Used while an exception unwinds, when a failure that is not a standard exception left the
  // command: what is still open ends, and what its end throws is dropped (see `NotifyDelay` and
  // `UpdateQueue::UpdateScope`).
  ~CommandScope();

  CommandScope(CommandScope const&) = delete;
  CommandScope& operator=(CommandScope const&) = delete;

  // Ends the delay, then (`endScope`) the update scope; each passes on what its end throws,
  // once it has ended. Nothing for what has ended already.
  void endDelay();
  void endScope();
  void end() {
    endDelay();
    endScope();
  }
  // Ends both, dropping the standard exceptions that their ends throw: for the rollback path,
  // where the command's own exception has priority.
  void endDroppingFailures();

 private:
  UpdateQueue::UpdateScope scope_;
  // The delay, made in place; `delayOpen_` while it has not ended.
  alignas(NotifyDelay) unsigned char delay_[sizeof(NotifyDelay)];
  bool delayOpen_ = false;
};

}  // namespace Orvanta::detail
