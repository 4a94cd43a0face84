#include "orvanta/vector/VectorNodeAttribute.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectBound.h"
#include "orvanta/model/detail/AttributeImpl.h"

namespace Orvanta {

// A tree is stored only when every node and parameter in it is bound to the attribute's project.
template <>
struct detail::AttributeValueCheck<refcount_ptr<VectorNode const>> {
  static void check(refcount_ptr<VectorNode const> const& tree, ProjectBound const& attribute) {
    if (tree != nullptr && !tree->treeBoundAs(attribute)) {
      throw OrvantaException("vector node doesn't belong to project");
    }
  }
};

template class Attribute<refcount_ptr<VectorNode const>>;

}  // namespace Orvanta
