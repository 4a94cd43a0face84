/*
 * Gives `CompositionFrame` its destructor, defined out of line with default behaviour.
 */
#include "orvanta/effects/CompositionFrame.h"

namespace Orvanta {

CompositionFrame::~CompositionFrame() = default;

}  // namespace Orvanta
