/*
 * Builds a group that mirrors the tracks of an asset and places it on one track. Every change to
 * the project or the group's tracks runs as a sub-command, so the history can take each one back.
 * The bin is synchronized first and the group is placed last, when it is already filled.
 */
#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"

#include <utility>

#include "orvanta/commands/assets/SyncProjectAssetSourceBinCmd.h"
#include "orvanta/commands/detail/AssetPlacement.h"
#include "orvanta/commands/detail/RequireReference.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/ProjectAsset.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"

namespace Orvanta {

AddProjectAssetToTrackAsGroupCmd::AddProjectAssetToTrackAsGroupCmd(
    std::shared_ptr<ProjectAsset const> projectAsset, std::shared_ptr<Track const> track,
    OrvTime time, std::shared_ptr<SourceBin const> sourceBin)
    : ProjectAssetCmd(std::move(projectAsset), std::move(sourceBin)),
      track_(std::move(track)),
      time_(time) {}

std::shared_ptr<Group const> AddProjectAssetToTrackAsGroupCmd::group() const {
  return group_;
}

void AddProjectAssetToTrackAsGroupCmd::executeCommands(CommandHandler const* /*handler*/) {
  detail::requireAssetAndBin(projectAsset().get(), sourceBin().get());
  detail::requireTrack(track_.get());
  MultiCommand::execute(SyncProjectAssetSourceBinCmd::create(projectAsset(), sourceBin()));
  std::shared_ptr<Mixer const> const assetMixer = detail::assetMixer(*projectAsset());
  // The range starts at 0, so inside the group each media can keep the start it has in the asset.
  group_ = Group::create(Range<OrvTime>(0, projectAsset()->duration()), track_->projectMutex());
  std::shared_ptr<Mixer const> const groupMixer = group_->mixer();
  // Without a mixer the count is 0, the loop is skipped and an empty group is still placed.
  int const count = assetMixer == nullptr ? 0 : assetMixer->numTracks();
  for (int index = 0; index < count; ++index) {
    std::shared_ptr<Track const> const assetTrack =
        assetMixer->trackAtIndex(static_cast<unsigned int>(index));
    // The position -1 asks for the end, which keeps the group's tracks in the asset's order.
    auto const appending = NewTrackCmd<Mixer, Track>::create(groupMixer, -1);
    MultiCommand::execute(appending);
    std::shared_ptr<Track const> const made = appending->track();
    auto const medias = assetTrack->allMedias();
    for (auto const& media : *medias) {
      // The media belongs to the asset, which must stay unchanged, so a clone is placed.
      MultiCommand::execute(
          AddMediaCmd::create(made, sharedClone(media), media->trackRange().start));
    }
  }
  MultiCommand::execute(AddMediaCmd::create(track_, group_, time_));
}

}  // namespace Orvanta
