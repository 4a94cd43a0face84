/*
 * Defines the observer interface's destructor out of line, its only non-pure virtual member, so
 * the vtable can be emitted here once.
 */
#include "orvanta/timeline/TimelineAddObserver.h"

namespace Orvanta {

TimelineAddObserver::~TimelineAddObserver() = default;

}  // namespace Orvanta
