/*
 * Holds the checks and the mixer lookup that asset commands share, split between construction and
 * execution.
 */
#include "orvanta/commands/detail/AssetPlacement.h"

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta::detail {

void refuseAssetsOwnBin(ProjectAsset const* asset, SourceBin const* sourceBin) {
  // Compares by object identity, and only when both pointers are set; a null one passes here and
  // is left to `requireAssetAndBin`.
  if (asset != nullptr && sourceBin != nullptr && asset->sourceBin().get() == sourceBin) {
    throw OrvantaException("The sourceBin parameter cannot be ProjectAsset's sourceBin");
  }
}

void requireAssetAndBin(ProjectAsset const* asset, SourceBin const* sourceBin) {
  // The asset is tested first, so its message is the one thrown when both are null.
  if (asset == nullptr) {
    throw OrvantaException("attempting to use a null project asset");
  }
  if (sourceBin == nullptr) {
    throw OrvantaException("attempting to use a null source bin");
  }
}

std::shared_ptr<Mixer const> assetMixer(ProjectAsset const& asset) {
  return asset.timeline()->greatestNamedMixer();
}

}  // namespace Orvanta::detail
