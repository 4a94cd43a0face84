#pragma once

#include <memory>

#include "orvanta/foundation/Export.h"
#include "orvanta/vector/VectorNodeAttribute.h"

namespace Orvanta {

// An object drawn from a tree of vector nodes that it keeps in an attribute (a callout). The
// layers below the media reach the tree through it: a parameter looked up by name in such an
// object is also searched for in its tree.
class ORVANTA_EXPORT VectorNodeTreeHolder {
 public:
  virtual ~VectorNodeTreeHolder();

  // The attribute holding the tree (its value empty when there is no tree). No lock.
  virtual std::shared_ptr<VectorNodeAttribute const> vectorNode() const = 0;

 protected:
  VectorNodeTreeHolder() = default;
  VectorNodeTreeHolder(VectorNodeTreeHolder const&) = default;
  VectorNodeTreeHolder& operator=(VectorNodeTreeHolder const&) = default;
};

}  // namespace Orvanta
