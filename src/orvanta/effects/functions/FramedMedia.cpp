/*
 * Gives the abstract media interface its out-of-line virtual destructor.
 */
#include "orvanta/effects/functions/FramedMedia.h"

namespace Orvanta {

FramedMedia::~FramedMedia() = default;

}  // namespace Orvanta
