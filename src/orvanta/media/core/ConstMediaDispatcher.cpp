/*
 * Defines the const dispatcher's virtual destructor; its dispatch operations stay pure virtual.
 */
#include "orvanta/media/core/ConstMediaDispatcher.h"

namespace Orvanta {

ConstMediaDispatcher::~ConstMediaDispatcher() = default;

}  // namespace Orvanta
