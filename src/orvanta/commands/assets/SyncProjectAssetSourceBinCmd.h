#pragma once

#include <memory>

#include "orvanta/commands/assets/detail/ProjectAssetCmd.h"
#include "orvanta/foundation/Export.h"

namespace Orvanta {

class ProjectAsset;
class SourceBin;

// Puts into the project's source bin every source of a project asset's own bin that `sourceBin`
// lacks: for each source of the asset's bin, in the bin's order, that `sourceBin` does not hold
// as the very same object, a `LoadSourceCmd` of that source runs as a sub-command, which appends
// that object to the project's bin. Sources held already are skipped; when all are, nothing is
// recorded, and undo and redo do nothing. Undo takes out the appended sources, newest first;
// redo appends them again. `sourceBin` is the bin searched, normally the project's own: the
// project's bin itself is not asked.
//
// Made by `create(projectAsset, sourceBin)`, which refuses with `OrvantaException` "The
// sourceBin parameter cannot be ProjectAsset's sourceBin" when `sourceBin` is the asset's own
// bin. Running it without an asset or a bin is refused before any change, with
// `OrvantaException` "attempting to use a null project asset" or "attempting to use a null
// source bin". The asset is only read.
//
// Written as `<SyncProjectAssetSourceBinCmd id="1"  />`: neither the asset nor the loads are
// written. A clone shares the asset, the bin, the name and the history of sub-commands.
class ORVANTA_EXPORT SyncProjectAssetSourceBinCmd
    : public detail::ProjectAssetCmd<SyncProjectAssetSourceBinCmd> {
 public:
  static constexpr char kXmlName[] = "SyncProjectAssetSourceBinCmd";

  SyncProjectAssetSourceBinCmd(std::shared_ptr<ProjectAsset const> projectAsset,
                               std::shared_ptr<SourceBin const> sourceBin);

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;
};

}  // namespace Orvanta
