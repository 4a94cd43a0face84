/*
 * Supplies the interface's one non-pure member, the destructor derived clips run last.
 */
#include "orvanta/media/core/Transition.h"

namespace Orvanta {

Transition::~Transition() = default;

}  // namespace Orvanta
