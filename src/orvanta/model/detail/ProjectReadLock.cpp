/*
 * Takes a strong reference to the project first and its read lock second, so that members,
 * destroyed in reverse, release the lock first.
 */
#include "orvanta/model/detail/ProjectReadLock.h"

namespace Orvanta::detail {

ProjectReadLock::ProjectReadLock(std::weak_ptr<ThreadSafe const> const& project)
    : project_(project.lock()), lock_(ThreadSafe::mutexOf(project)) {}

ProjectReadLock::~ProjectReadLock() = default;

std::shared_ptr<ProjectReadLock const> ProjectReadLock::share(
    std::weak_ptr<ThreadSafe const> const& project) {
  return std::make_shared<ProjectReadLock const>(project);
}

}  // namespace Orvanta::detail
