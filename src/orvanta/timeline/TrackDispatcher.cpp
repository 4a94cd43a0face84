/*
 * Defines the dispatcher interface's virtual destructor out of line, as defaulted.
 */
#include "orvanta/timeline/TrackDispatcher.h"

namespace Orvanta {

TrackDispatcher::~TrackDispatcher() = default;

}  // namespace Orvanta
