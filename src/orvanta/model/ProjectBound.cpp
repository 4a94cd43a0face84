#include "orvanta/model/ProjectBound.h"

#include <utility>

namespace Orvanta {

ProjectBound::ProjectBound() = default;

ProjectBound::ProjectBound(std::weak_ptr<ThreadSafe const> projectMutex)
    : projectMutex_(std::move(projectMutex)) {}

ProjectBound::ProjectBound(ProjectBound const& other) = default;

ProjectBound::~ProjectBound() = default;

void ProjectBound::bindProject(std::weak_ptr<ThreadSafe const> projectMutex) {
  projectMutex_ = std::move(projectMutex);
}

}  // namespace Orvanta
