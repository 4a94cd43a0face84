/*
 * Defines the visitor's virtual destructor once, outside the header.
 */
#include "orvanta/timeline/ConstTrackDispatcher.h"

namespace Orvanta {

ConstTrackDispatcher::~ConstTrackDispatcher() = default;

}  // namespace Orvanta
