/*
 * Gives the abstract frame interface its out-of-line virtual destructor.
 */
#include "orvanta/effects/functions/CompositionFrame.h"

namespace Orvanta {

CompositionFrame::~CompositionFrame() = default;

}  // namespace Orvanta
