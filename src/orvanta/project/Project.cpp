/*
 * Routes both creates through the edit-rate form into `InternalProject`, so a host needs only the
 * abstract class to make a project.
 */
#include "orvanta/project/Project.h"

#include "orvanta/project/InternalProject.h"

namespace Orvanta {

std::shared_ptr<Project> Project::create(UnsignedRational editRate) {
  return InternalProject::create(editRate);
}

std::shared_ptr<Project> Project::create(unsigned numerator, unsigned denominator) {
  return create(UnsignedRational(numerator, denominator));
}

Project::~Project() = default;

}  // namespace Orvanta
