// The handler primitives of nodes: parameter keyframes and vector nodes.

#include "orvanta/project/InternalProject.h"

#include <cstddef>
#include <utility>

#include "orvanta/parameters/ParameterInterface.h"
#include "orvanta/parameters/Parametric.h"
#include "orvanta/project/detail/HandlerArguments.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

using detail::owned;

// The two times are not yet in the parameter's own time, so each is converted through `parametric`
// first. Both conversions finish before `moveKeyFrame` runs, so an exception from either leaves
// the keyframe where it was.
void InternalProject::moveParameterKeyFrame(std::shared_ptr<Parametric const> parametric,
                                            std::shared_ptr<ParameterInterface const> parameter,
                                            SafeRational from, SafeRational to) {
  // Called for its check alone: the conversions below need only constant access to `parametric`,
  // so the changeable handle is dropped.
  owned(parametric, "parametric", mutex());
  std::shared_ptr<ParameterInterface> const moved = owned(parameter, "parameter", mutex());
  RationalTime const parameterFrom = parametric->toParameterTime(parameter, from);
  RationalTime const parameterTo = parametric->toParameterTime(parameter, to);
  moved->moveKeyFrame(parameterFrom, parameterTo);
}

void InternalProject::addVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                         refcount_ptr<VectorNode> child) {
  refcount_ptr<VectorNode> const node = owned(parent, "vector node", mutex());
  // The result is dropped because `child` is already changeable. The check must still come before
  // `addChild`, so that a refused child leaves the parent as it was.
  owned(child, "vector node child", mutex());
  node->addChild(child.get());
}

// The caller receives a counted handle to the removed child and can later give it back to
// `restoreVectorNodeChild`. Both nodes are checked before the parent changes.
refcount_ptr<VectorNode> InternalProject::removeVectorNodeChild(
    refcount_ptr<VectorNode const> parent, refcount_ptr<VectorNode const> child) {
  refcount_ptr<VectorNode> const node = owned(parent, "vector node", mutex());
  // Held here, so that the removed child outlives its removal for the undo.
  refcount_ptr<VectorNode> removed = owned(child, "vector node child", mutex());
  node->removeChild(removed.get());
  return removed;
}

// To undo a removal, ask for the index before removing: afterwards the child is no longer among
// the parent's children. `std::as_const` keeps the query on constant access to the node.
std::size_t InternalProject::vectorNodeChildIndex(refcount_ptr<VectorNode const> parent,
                                                  refcount_ptr<VectorNode const> child) const {
  refcount_ptr<VectorNode> const node = owned(parent, "vector node", mutex());
  owned(child, "vector node child", mutex());
  return std::as_const(*node).childIndex(child.get());
}

// The counterpart of `removeVectorNodeChild`: given the index that `vectorNodeChildIndex` reported
// before the removal, it puts the child back in its former place. That holds only while the
// parent's other children are as they were then.
void InternalProject::restoreVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                             refcount_ptr<VectorNode> child, std::size_t index) {
  refcount_ptr<VectorNode> const node = owned(parent, "vector node", mutex());
  owned(child, "vector node child", mutex());
  node->insertChild(child.get(), index);
}

// Goes through `removeLastChild`, where `removeVectorNodeChild` uses `removeChild`, and returns
// nothing, so a caller that still wants the child must hold it itself.
void InternalProject::withdrawVectorNodeChild(refcount_ptr<VectorNode const> parent,
                                              refcount_ptr<VectorNode const> child) {
  refcount_ptr<VectorNode> const node = owned(parent, "vector node", mutex());
  // Held here, so that the child outlives its removal.
  refcount_ptr<VectorNode> const withdrawn = owned(child, "vector node child", mutex());
  node->removeLastChild(withdrawn.get());
}

}  // namespace Orvanta
