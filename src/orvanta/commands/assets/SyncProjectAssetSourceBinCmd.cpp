#include "orvanta/commands/assets/SyncProjectAssetSourceBinCmd.h"

#include <utility>
#include <vector>

#include "orvanta/commands/detail/AssetPlacement.h"
#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"

namespace Orvanta {

SyncProjectAssetSourceBinCmd::SyncProjectAssetSourceBinCmd(
    std::shared_ptr<ProjectAsset const> projectAsset, std::shared_ptr<SourceBin const> sourceBin)
    : ProjectAssetCmd(std::move(projectAsset), std::move(sourceBin)) {}

void SyncProjectAssetSourceBinCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireAssetAndBin(projectAsset().get(), sourceBin().get());
  // The asset's sources, listed first so that no read lock of the asset's bin is held while
  // the loads change the project's bin.
  std::vector<std::shared_ptr<Source const>> assetSources;
  {
    std::shared_ptr<SourceBin const> const assetBin = projectAsset()->sourceBin();
    for (auto source = assetBin->begin(), last = assetBin->end(); source != last; ++source) {
      assetSources.push_back(*source);
    }
  }
  for (std::shared_ptr<Source const> const& source : assetSources) {
    if (!sourceBin()->hasSource(source)) {
      MultiCommand::execute(LoadSourceCmd::create(source));
    }
  }
}

}  // namespace Orvanta
