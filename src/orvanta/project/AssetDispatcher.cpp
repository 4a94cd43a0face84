/*
 * Defines the destructor through which a host's visitor can be deleted.
 */
#include "orvanta/project/AssetDispatcher.h"

namespace Orvanta {

AssetDispatcher::~AssetDispatcher() = default;

}  // namespace Orvanta
