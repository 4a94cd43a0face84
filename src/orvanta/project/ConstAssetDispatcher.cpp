/*
 * Defines the base destructor of the visitors that read assets without changing them.
 */
#include "orvanta/project/ConstAssetDispatcher.h"

namespace Orvanta {

ConstAssetDispatcher::~ConstAssetDispatcher() = default;

}  // namespace Orvanta
