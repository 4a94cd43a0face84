/*
 * Gives the dispatcher interface its defaulted destructor; the operations are left to
 * implementers.
 */
#include "orvanta/media/ConstMediaDispatcher.h"

namespace Orvanta {

ConstMediaDispatcher::~ConstMediaDispatcher() = default;

}  // namespace Orvanta
