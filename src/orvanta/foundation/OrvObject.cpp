/*
 * Defines the virtual destructor and the empty default description.
 */
#include "orvanta/foundation/OrvObject.h"

namespace Orvanta {

OrvObject::~OrvObject() = default;

std::string OrvObject::description() const {
  return {};
}

}  // namespace Orvanta
