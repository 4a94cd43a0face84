#pragma once

#include "orvanta/model/ProjectWriter.h"

namespace Orvanta::detail {

// The error of a failed step that could not be taken back, so that the model may be left
// changed: `OrvantaFatalException` "Error occurred restoring command state after exception
// thrown during project execution". The exception is made once, by the first
// `prepareFailedRollback` (every command history calls it when made), so that throwing it needs
// no memory: a rollback that fails has most often run out of it.
void prepareFailedRollback();
[[noreturn]] void throwFailedRollback();

// Runs `reverse`, the taking back of a step that has run; when that throws, whatever it
// throws, `throwFailedRollback`.
template <typename Reverse>
void reverseOrFail(Reverse const& reverse) ORVANTA_UNDER_WRITE_LOCK {
  try {
    reverse();
  } catch (...) {
    throwFailedRollback();
  }
}

}  // namespace Orvanta::detail
