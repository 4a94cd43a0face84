/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/VisualMedia.h"

namespace Orvanta {

VisualMedia::~VisualMedia() = default;

}  // namespace Orvanta
