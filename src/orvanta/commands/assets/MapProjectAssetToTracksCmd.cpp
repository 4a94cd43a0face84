/*
 * Copies media from chosen asset tracks to the project tracks they are mapped to. addTrackMapping
 * collects the pairs beforehand; executeCommands synchronizes the bin, then walks the pairs and
 * adds one clone per media.
 */
#include "orvanta/commands/assets/MapProjectAssetToTracksCmd.h"

#include <utility>

#include "orvanta/commands/assets/SyncProjectAssetSourceBinCmd.h"
#include "orvanta/commands/detail/AssetPlacement.h"
#include "orvanta/commands/detail/OffsetStart.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

MapProjectAssetToTracksCmd::MapProjectAssetToTracksCmd(
    std::shared_ptr<ProjectAsset const> projectAsset, OrvTime time,
    std::shared_ptr<SourceBin const> sourceBin)
    : ProjectAssetCmd(std::move(projectAsset), std::move(sourceBin)), time_(time) {}

void MapProjectAssetToTracksCmd::addTrackMapping(
    std::pair<int, std::shared_ptr<Track const>> const& mapping) {
  // Checked before the insert, so executeCommands never meets an empty destination.
  detail::requireTrack(mapping.second.get());
  trackMapping_.insert(mapping);
}

void MapProjectAssetToTracksCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireAssetAndBin(projectAsset().get(), sourceBin().get());
  MultiCommand::execute(SyncProjectAssetSourceBinCmd::create(projectAsset(), sourceBin()));
  std::shared_ptr<Mixer const> const mixer = detail::assetMixer(*projectAsset());
  for (auto const& [index, destination] : trackMapping_) {
    // Checked per mapping, so with no mappings a missing mixer is no error. With 3 tracks, index 3
    // is refused here, while -1 passes and is left to trackAtIndex.
    if (mixer == nullptr || index >= mixer->numTracks()) {
      throw OrvantaException("No track exists for track index");
    }
    std::shared_ptr<Track const> const assetTrack =
        mixer->trackAtIndex(static_cast<unsigned int>(index));
    auto const medias = assetTrack->allMedias();
    for (auto const& media : *medias) {
      // A media starting at 40 with time_ 100 lands at 140; the same shift for all keeps their
      // spacing.
      OrvTime const placed = detail::offsetStart(media->trackRange().start, time_);
      MultiCommand::execute(AddMediaCmd::create(destination, sharedClone(media), placed));
    }
  }
}

}  // namespace Orvanta
