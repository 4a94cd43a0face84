#pragma once

#include <memory>

#include "orvanta/model/ThreadSafe.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta::testing {

// Two trees of `ours` in which a host has planted something of `theirs` two levels below the
// top: a node moved to their project, and a number parameter moved there once it was held.
struct TreesHoldingTheirs {
  TreesHoldingTheirs(std::shared_ptr<ThreadSafe const> const& ours,
                     std::shared_ptr<ThreadSafe const> const& theirs);

  refcount_ptr<VectorNode> holdingTheirNode;
  refcount_ptr<VectorNode> holdingTheirParameter;
};

}  // namespace Orvanta::testing
