/*
 * Defines the interface's destructor; the other members are pure virtual.
 */
#include "orvanta/media/screen/ScreenMetaDataFilenameSetter.h"

namespace Orvanta {

ScreenMetaDataFilenameSetter::~ScreenMetaDataFilenameSetter() = default;

}  // namespace Orvanta
