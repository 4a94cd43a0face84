#pragma once

#include "orvanta/foundation/Export.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/refcount_ptr.h"
#include "orvanta/vector/VectorNode.h"

namespace Orvanta {

// The attribute that holds a tree of vector nodes by its root (empty for no tree), as a callout
// keeps its picture: observable, so that the tree can be replaced under watch. Its copies share
// the tree. `setValue` refuses a tree that is not all bound to the attribute's project (a node
// or a parameter of another project, or of none, at any depth; see `VectorNode::requireHeldBy`)
// with `OrvantaException` "vector node doesn't belong to project", changing nothing. Its text is
// "1" with a tree and "0" without; it is written as an "Attribute" element with no value, holding
// the tree's own element (nothing without a tree):
//
//   <Attribute id="9"  name="vectorNode">
//    <VectorNode id="10" kind="g"  />
//   </Attribute>
using VectorNodeAttribute = Attribute<refcount_ptr<VectorNode const>>;

extern template class ORVANTA_EXPORT Attribute<refcount_ptr<VectorNode const>>;

}  // namespace Orvanta
