#include "orvanta/history/detail/FailedRollback.h"

#include "orvanta/foundation/OrvantaFatalException.h"

namespace Orvanta::detail {

namespace {

OrvantaFatalException const& failedRollback() {
  static OrvantaFatalException const made(
      "Error occurred restoring command state after exception thrown during project execution");
  return made;
}

}  // namespace

void prepareFailedRollback() {
  failedRollback();
}

void throwFailedRollback() {
  // A copy shares the prepared message: nothing is allocated.
  throw failedRollback();
}

}  // namespace Orvanta::detail
