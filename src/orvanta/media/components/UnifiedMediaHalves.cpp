/*
 * Defines the stateless construction, copying and destruction of the base that names both halves.
 */
#include "orvanta/media/components/UnifiedMediaHalves.h"

namespace Orvanta {

UnifiedMediaHalves::UnifiedMediaHalves() = default;

UnifiedMediaHalves::UnifiedMediaHalves(UnifiedMediaHalves const&) = default;

UnifiedMediaHalves::~UnifiedMediaHalves() = default;

}  // namespace Orvanta
