/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/ScreenMetaDataLoader.h"

namespace Orvanta {

ScreenMetaDataLoader::~ScreenMetaDataLoader() = default;

}  // namespace Orvanta
