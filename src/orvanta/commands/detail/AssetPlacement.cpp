#include "orvanta/commands/detail/AssetPlacement.h"

#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta::detail {

void refuseAssetsOwnBin(ProjectAsset const* asset, SourceBin const* sourceBin) {
  if (asset != nullptr && sourceBin != nullptr && asset->sourceBin().get() == sourceBin) {
    throw OrvantaException("The sourceBin parameter cannot be ProjectAsset's sourceBin");
  }
}

void requireAssetAndBin(ProjectAsset const* asset, SourceBin const* sourceBin) {
  if (asset == nullptr) {
    throw OrvantaException("attempting to use a null project asset");
  }
  if (sourceBin == nullptr) {
    throw OrvantaException("attempting to use a null source bin");
  }
}

std::shared_ptr<Mixer const> assetMixer(ProjectAsset const& asset) {
  std::shared_ptr<Timeline const> const timeline = asset.timeline();
  ProjectReadLock lock(timeline->projectMutex());
  std::vector<std::string> const names = timeline->mixerNames();
  if (names.empty()) {
    return nullptr;
  }
  return timeline->mixer(names.front());
}

}  // namespace Orvanta::detail
