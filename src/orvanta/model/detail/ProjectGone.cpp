/*
 * Throws one fixed exception for an unusable project, so that callers share its type and message.
 */
#include "orvanta/model/detail/ProjectGone.h"

#include "orvanta/foundation/DanglingWeakPtrException.h"

namespace Orvanta::detail {

void throwProjectGone(std::weak_ptr<ThreadSafe const> const& project) {
  throw DanglingWeakPtrException<ThreadSafe const>(
      project, "attempting to use an object whose project is gone");
}

}  // namespace Orvanta::detail
