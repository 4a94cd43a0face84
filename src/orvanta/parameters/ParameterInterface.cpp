/*
 * Defines the constructors and destructor of the untyped parameter base, which hand the project's
 * lock on to `SubProject`.
 */
#include "orvanta/parameters/ParameterInterface.h"

#include <utility>

namespace Orvanta {

ParameterInterface::ParameterInterface(std::weak_ptr<ThreadSafe const> projectMutex)
    : SubProject(std::move(projectMutex)) {}

ParameterInterface::ParameterInterface(ParameterInterface const& other) = default;

ParameterInterface::~ParameterInterface() = default;

}  // namespace Orvanta
