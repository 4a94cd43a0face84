/*
 * Emits the attribute's members here, because its header declares the instantiation extern.
 */
#include "orvanta/vector/VectorNodeAttribute.h"

#include "orvanta/model/detail/AttributeImpl.h"

namespace Orvanta {

template class Attribute<refcount_ptr<VectorNode const>>;

}  // namespace Orvanta
