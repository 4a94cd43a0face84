#pragma once

#include <memory>

#include "orvanta/commands/assets/detail/ProjectAssetCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class Group;
class ProjectAsset;
class SourceBin;
class Track;

// Places a whole project asset on one track of the project as a new `Group` at `time`.
//
// The first `execute` runs, each as a sub-command: a `SyncProjectAssetSourceBinCmd` of the asset
// and `sourceBin`, so that the project's bin holds the sources the copies draw on; then makes
// the group, over (0, the asset's `duration()`) and bound to the destination track's project;
// for each track of the asset's mixer (the named mixer of the asset's timeline with the
// greatest name), in order, a `NewTrackCmd<Mixer, Track>` appending a track to the group's
// mixer, and an `AddMediaCmd` of a copy of each media of that asset track (`sharedClone`,
// keeping the asset's `Source`) onto the new track at the media's own start; last an
// `AddMediaCmd` of the group onto the destination track at `time`. So the group holds one track
// per asset track, an asset track without media giving an empty one, and lasts the asset's
// duration even when its media end earlier; an asset whose timeline has no named mixer gives a
// group without tracks. Undo takes the group off, its tracks and copies out and the loaded
// sources out again, newest first; redo puts back the same group, tracks, copies and sources.
//
// A refusal of a step (a collision of the group on the destination track, a track kind that
// does not take a group: only generic tracks do) leaves the project as it was, the steps
// already run undone first; the group made stays the command's `group()`, on no track.
//
// Made by `create(projectAsset, track, time, sourceBin)`, and refused when made or run as
// `SyncProjectAssetSourceBinCmd` is; run without a track, it is refused before any change with
// `OrvantaException` "attempting to use a null track". The asset is only read.
//
// Written as `<AddProjectAssetToTrackAsGroupCmd id="1"  />`: neither the group nor the steps
// are written. A clone copies the asset, the track, the time, the bin, the group and the name,
// and shares the history of sub-commands.
class ORVANTA_EXPORT AddProjectAssetToTrackAsGroupCmd
    : public detail::ProjectAssetCmd<AddProjectAssetToTrackAsGroupCmd> {
 public:
  static constexpr char kXmlName[] = "AddProjectAssetToTrackAsGroupCmd";

  AddProjectAssetToTrackAsGroupCmd(std::shared_ptr<ProjectAsset const> projectAsset,
                                   std::shared_ptr<Track const> track, OrvTime time,
                                   std::shared_ptr<SourceBin const> sourceBin);

  std::shared_ptr<Track const> const& track() const { return track_; }
  OrvTime time() const { return time_; }
  // The group the latest `execute` made, whether placed or undone now; empty before.
  std::shared_ptr<Group const> group() const;

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  std::shared_ptr<Track const> track_;
  OrvTime time_;
  std::shared_ptr<Group> group_;
};

}  // namespace Orvanta
