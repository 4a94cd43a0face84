/*
 * Anchors the loader interface's destructor, its only non-pure virtual, in one translation unit.
 */
#include "orvanta/media/screen/ScreenMetaDataLoader.h"

namespace Orvanta {

ScreenMetaDataLoader::~ScreenMetaDataLoader() = default;

}  // namespace Orvanta
