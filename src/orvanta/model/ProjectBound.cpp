/*
 * Ties an object to its project through a weak pointer, so the binding never keeps the project
 * alive, and tests whether two objects share a project by comparing lock addresses. The `require`
 * methods turn a failed test into an exception.
 */
#include "orvanta/model/ProjectBound.h"

#include <string>
#include <utility>

#include "orvanta/foundation/OrvantaException.h"

namespace Orvanta {

ProjectBound::ProjectBound() = default;

ProjectBound::ProjectBound(std::weak_ptr<ThreadSafe const> projectMutex)
    : projectMutex_(std::move(projectMutex)) {}

ProjectBound::ProjectBound(ProjectBound const& other) = default;

ProjectBound::~ProjectBound() = default;

bool ProjectBound::boundTo(ReadWriteMutex const* mutex) const {
  // The shared pointer keeps the project alive during the comparison; an expired or empty binding
  // matches nothing.
  std::shared_ptr<ThreadSafe const> const project = projectMutex_.lock();
  return project != nullptr && project->mutex() == mutex;
}

bool ProjectBound::boundAs(ProjectBound const& other) const {
  // Objects that answer the same lock count as one project even if they are distinct
  // `ThreadSafe`s. Two unbound objects do not match.
  std::shared_ptr<ThreadSafe const> const project = other.projectMutex_.lock();
  return project != nullptr && boundTo(project->mutex());
}

void ProjectBound::requireBoundTo(ReadWriteMutex const* mutex, char const* what) const {
  if (!boundTo(mutex)) {
    refuseForeign(what);
  }
}

void ProjectBound::requireBoundAs(ProjectBound const& holder, char const* what) const {
  if (!boundAs(holder)) {
    refuseForeign(what);
  }
}

void ProjectBound::refuseForeign(char const* what) {
  // With `what` as "Track" the message reads "Track doesn't belong to project".
  throw OrvantaException(std::string(what) + " doesn't belong to project");
}

void ProjectBound::bindProject(std::weak_ptr<ThreadSafe const> projectMutex) {
  projectMutex_ = std::move(projectMutex);
}

}  // namespace Orvanta
