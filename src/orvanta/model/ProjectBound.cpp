#include "orvanta/model/ProjectBound.h"

#include <utility>

namespace Orvanta {

ProjectBound::ProjectBound() = default;

ProjectBound::ProjectBound(std::weak_ptr<ThreadSafe const> projectMutex)
    : projectMutex_(std::move(projectMutex)) {}

ProjectBound::ProjectBound(ProjectBound const& other) = default;

ProjectBound::~ProjectBound() = default;

bool ProjectBound::boundTo(ReadWriteMutex const* mutex) const {
  std::shared_ptr<ThreadSafe const> const project = projectMutex_.lock();
  return project != nullptr && project->mutex() == mutex;
}

bool ProjectBound::boundAs(ProjectBound const& other) const {
  std::shared_ptr<ThreadSafe const> const project = other.projectMutex_.lock();
  return project != nullptr && boundTo(project->mutex());
}

void ProjectBound::bindProject(std::weak_ptr<ThreadSafe const> projectMutex) {
  projectMutex_ = std::move(projectMutex);
}

}  // namespace Orvanta
