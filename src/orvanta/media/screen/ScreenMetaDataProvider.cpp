/*
 * Gives the pure stream interface its one out-of-line definition, the virtual destructor.
 */
#include "orvanta/media/screen/ScreenMetaDataProvider.h"

namespace Orvanta {

ScreenMetaDataProvider::~ScreenMetaDataProvider() = default;

}  // namespace Orvanta
