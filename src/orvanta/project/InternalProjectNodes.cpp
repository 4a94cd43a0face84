// The handler primitives of nodes: parameter keyframes and vector nodes.

#include "orvanta/project/InternalProject.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/project/detail/HandlerArguments.h"

namespace Orvanta {

using detail::mutableOf;
using detail::owned;
using detail::requireBound;
using detail::required;

void InternalProject::moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                                            std::shared_ptr<ParameterInterface const> parameter,
                                            SafeRational from, SafeRational to) {
  owned(parametric, "parametric", mutex());
  std::shared_ptr<ParameterInterface> const moved = owned(parameter, "parameter", mutex());
  RationalTime const parameterFrom = parametric->toParameterTime(parameter, from);
  RationalTime const parameterTo = parametric->toParameterTime(parameter, to);
  moved->moveKeyFrame(parameterFrom, parameterTo);
}

void InternalProject::addVectorNodeChild(refcount_ptr<VectorNode const> /*parent*/,
                                         refcount_ptr<VectorNode> /*child*/) {
  throw OrvantaException("vector nodes are not available");
}

refcount_ptr<VectorNode> InternalProject::removeVectorNodeChild(
    refcount_ptr<VectorNode const> /*parent*/, refcount_ptr<VectorNode const> /*child*/) {
  throw OrvantaException("vector nodes are not available");
}

}  // namespace Orvanta
