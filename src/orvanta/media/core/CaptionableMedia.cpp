/*
 * Defines the captioned-media interface's destructor out of line, in one translation unit.
 */
#include "orvanta/media/core/CaptionableMedia.h"

namespace Orvanta {

CaptionableMedia::~CaptionableMedia() = default;

}  // namespace Orvanta
