/*
 * Supplies the destructor and an empty completion step, so a provider whose copies need no fixing
 * up overrides nothing.
 */
#include "orvanta/model/ExtraDataProvider.h"

namespace Orvanta {

ExtraDataProvider::~ExtraDataProvider() = default;

void ExtraDataProvider::setupSharedClone(std::shared_ptr<ExtraDataProvider> const&) const {}

}  // namespace Orvanta
