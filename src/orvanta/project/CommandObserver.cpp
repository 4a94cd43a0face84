/*
 * Defines the virtual destructor that a host's observers inherit from this interface.
 */
#include "orvanta/project/CommandObserver.h"

namespace Orvanta {

CommandObserver::~CommandObserver() = default;

}  // namespace Orvanta
