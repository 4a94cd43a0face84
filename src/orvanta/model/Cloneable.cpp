/*
 * Anchors the polymorphic base here by defining its virtual destructor out of line.
 */
#include "orvanta/model/Cloneable.h"

namespace Orvanta {

Cloneable::~Cloneable() = default;

}  // namespace Orvanta
