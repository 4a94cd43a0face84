/*
 * Defines the destructor out of line, so it is compiled here alone.
 */
#include "orvanta/media/ScreenMetaDataProvider.h"

namespace Orvanta {

ScreenMetaDataProvider::~ScreenMetaDataProvider() = default;

}  // namespace Orvanta
