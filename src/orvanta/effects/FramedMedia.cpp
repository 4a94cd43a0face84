/*
 * Defines the defaulted destructor out of line, in this translation unit.
 */
#include "orvanta/effects/FramedMedia.h"

namespace Orvanta {

FramedMedia::~FramedMedia() = default;

}  // namespace Orvanta
