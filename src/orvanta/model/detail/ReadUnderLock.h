#pragma once

#include <memory>
#include <type_traits>

#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/detail/lock/ReaderRecord.h"

namespace Orvanta::detail {

// `read()`'s answer, read whole under the read lock of `project`: under the calling thread's
// innermost guard when that guard holds it (`ProjectReadLock::heldByInnermostGuard`), for the
// cost of a few reads, otherwise under a guard of its own, which refuses a project that is gone
// with `DanglingWeakPtrException<ThreadSafe const>`. For answers that a caller may ask inside a
// guard of its own around several of them, as a renderer does.
template <typename Read>
std::invoke_result_t<Read const&> readUnderLock(std::weak_ptr<ThreadSafe const> const& project,
                                                Read const& read) {
  // The thread's record, looked up once for both.
  ReaderRecord* const record = ReaderRecord::current();
  if (ProjectReadLock::innermostHolds(record, project)) {
    return read();
  }
  ProjectReadLock const lock(project, record);
  return read();
}

}  // namespace Orvanta::detail
