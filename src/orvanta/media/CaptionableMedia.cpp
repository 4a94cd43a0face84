/*
 * Holds nothing but the interface's destructor, defaulted out of line.
 */
#include "orvanta/media/CaptionableMedia.h"

namespace Orvanta {

CaptionableMedia::~CaptionableMedia() = default;

}  // namespace Orvanta
