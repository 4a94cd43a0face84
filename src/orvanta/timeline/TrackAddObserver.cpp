/*
 * Defines the observer interface's virtual destructor out of line, as defaulted.
 */
#include "orvanta/timeline/TrackAddObserver.h"

namespace Orvanta {

TrackAddObserver::~TrackAddObserver() = default;

}  // namespace Orvanta
