#pragma once

#include <memory>
#include <utility>

#include "orvanta/commands/detail/AssetPlacement.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/history/CommandBase.h"
#include "orvanta/history/MultiCommand.h"

namespace Orvanta {

class ProjectAsset;
class SourceBin;

namespace detail {

// What the commands that bring a project asset's content into the project share: the asset and
// the source bin its sources go to, and the refusal of the asset's own bin when the command is
// made (`refuseAssetsOwnBin`).
template <typename Derived>
class ORVANTA_EXPORT ProjectAssetCmd : public CommandBase<Derived, MultiCommand> {
 public:
  std::shared_ptr<ProjectAsset const> const& projectAsset() const { return projectAsset_; }
  std::shared_ptr<SourceBin const> const& sourceBin() const { return sourceBin_; }

 protected:
  ProjectAssetCmd(std::shared_ptr<ProjectAsset const> projectAsset,
                  std::shared_ptr<SourceBin const> sourceBin)
      : projectAsset_(std::move(projectAsset)), sourceBin_(std::move(sourceBin)) {
    refuseAssetsOwnBin(projectAsset_.get(), sourceBin_.get());
  }

 private:
  std::shared_ptr<ProjectAsset const> projectAsset_;
  std::shared_ptr<SourceBin const> sourceBin_;
};

}  // namespace detail
}  // namespace Orvanta
