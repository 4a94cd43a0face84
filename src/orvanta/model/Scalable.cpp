/*
 * Anchors the interface's virtual destructor in a single translation unit.
 */
#include "orvanta/model/Scalable.h"

namespace Orvanta {

Scalable::~Scalable() = default;

}  // namespace Orvanta
