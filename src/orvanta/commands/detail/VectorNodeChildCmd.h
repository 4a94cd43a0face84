#pragma once

#include <utility>

#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/model/refcount_ptr.h"

namespace Orvanta {

class VectorNode;

namespace detail {

// What adding a node to another node's children and taking it out again share: the two nodes,
// held by reference so that a detached child lives as long as a command that names it, and the
// XML that names neither. `Derived` says which way `perform` and `reverse` go.
template <typename Derived>
class ORVANTA_EXPORT VectorNodeChildCmd : public CommandBase<Derived> {
 public:
  VectorNodeChildCmd(refcount_ptr<VectorNode const> parent, refcount_ptr<VectorNode> child)
      : parent_(std::move(parent)), child_(std::move(child)) {}

 protected:
  refcount_ptr<VectorNode const> const& parent() const { return parent_; }
  refcount_ptr<VectorNode> const& child() const { return child_; }

 private:
  refcount_ptr<VectorNode const> parent_;
  refcount_ptr<VectorNode> child_;
};

}  // namespace detail
}  // namespace Orvanta
