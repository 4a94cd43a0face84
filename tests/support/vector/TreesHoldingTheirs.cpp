/*
 * Builds each tree entirely under `ours` and only then switches one piece of it to `theirs`, so
 * the mismatch arises after nesting.
 */
#include "support/vector/TreesHoldingTheirs.h"

#include <string>

#include "orvanta/parameters/Parameter.h"

namespace Orvanta::testing {

TreesHoldingTheirs::TreesHoldingTheirs(std::shared_ptr<ThreadSafe const> const& ours,
                                       std::shared_ptr<ThreadSafe const> const& theirs)
    : holdingTheirNode(VectorNode::create(ours, "g", std::string())),
      holdingTheirParameter(VectorNode::create(ours, "g", std::string())) {
  // Only the innermost node is switched; the two above it stay with `ours`.
  VectorNode::create(ours, "g", VectorNode::create(ours, "g", holdingTheirNode.get()))
      ->switchThreadsafe(theirs);
  VectorNode* const leaf =
      VectorNode::create(ours, "g", VectorNode::create(ours, "g", holdingTheirParameter.get()));
  leaf->addValue<double>(ours, "x", 1);
  // The parameter alone moves; its leaf keeps `ours`.
  leaf->parameter<double>("x")->switchThreadsafe(theirs);
}

}  // namespace Orvanta::testing
