#include "orvanta/model/AttributeInterface.h"

namespace Orvanta {

AttributeInterface::~AttributeInterface() = default;

// Copying runs through the virtual `cloneAttribute`, so the result has the derived type.
AttributeInterface* AttributeInterface::clone() const {
  return cloneAttribute();
}

// Not pure, so implementers without completion work need no override.
void AttributeInterface::setupSharedClone(std::shared_ptr<AttributeInterface> const&) const {}

}  // namespace Orvanta
