/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/ScreenMetaDataFilenameSetter.h"

namespace Orvanta {

ScreenMetaDataFilenameSetter::~ScreenMetaDataFilenameSetter() = default;

}  // namespace Orvanta
