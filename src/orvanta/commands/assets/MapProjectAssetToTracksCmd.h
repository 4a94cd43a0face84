#pragma once

#include <map>
#include <memory>
#include <utility>

#include "orvanta/commands/assets/detail/ProjectAssetCmd.h"
#include "orvanta/foundation/Export.h"
#include "orvanta/foundation/OrvTime.h"

namespace Orvanta {

class ProjectAsset;
class SourceBin;
class Track;

// Places copies of the media of chosen tracks of a project asset onto chosen tracks of the
// project, shifted by `time`. The host maps positions of tracks of the asset's mixer (the named
// mixer of the asset's timeline with the greatest name) to destination tracks
// (`addTrackMapping`) before the project executes the command.
//
// The first `execute` runs, each as a sub-command: a `SyncProjectAssetSourceBinCmd` of the asset
// and `sourceBin`, so that the project's bin holds the sources the copies draw on; then, for
// each mapping in ascending position and each media of that asset track in start order, an
// `AddMediaCmd` of a copy of the media (`sharedClone`, keeping the asset's `Source`) onto the
// destination track at the media's start plus `time`. Asset tracks without a mapping are not
// placed. Undo takes the copies off and the loaded sources out again, newest first; redo puts
// back the same copies and sources. Mappings added after the first `execute` take no part.
//
// Refusals, each leaving the project as it was (the steps already run are undone first):
//   - a mapped position at or beyond the asset mixer's track count, or any position when the
//     asset's timeline has no named mixer: `OrvantaException` "No track exists for track
//     index"; a negative one: the `IndexException` of `Mixer::trackAtIndex`;
//   - a start plus `time` beyond 64 bits: `ValueException<OrvTime>` "media start plus time
//     offset is out of range";
//   - the refusals of the steps: a copy colliding on its destination track (copies of two
//     positions mapped to one track among them), a track that does not take the media's kind,
//     a source the project lacks.
//
// Made by `create(projectAsset, time, sourceBin)`, and refused when made or run as
// `SyncProjectAssetSourceBinCmd` is. The asset is only read.
//
// Written as `<MapProjectAssetToTracksCmd id="1"  />`: neither the mappings nor the steps are
// written. A clone copies the asset, the time, the bin, the mappings and the name, and shares
// the history of sub-commands.
class ORVANTA_EXPORT MapProjectAssetToTracksCmd
    : public detail::ProjectAssetCmd<MapProjectAssetToTracksCmd> {
 public:
  static constexpr char kXmlName[] = "MapProjectAssetToTracksCmd";

  MapProjectAssetToTracksCmd(std::shared_ptr<ProjectAsset const> projectAsset, OrvTime time,
                             std::shared_ptr<SourceBin const> sourceBin);

  // Positions of tracks of the asset's mixer to destination tracks, ascending by position.
  using TrackMapping = std::map<int, std::shared_ptr<Track const>>;

  // Maps the asset track at `mapping.first` to the destination track `mapping.second`. A
  // position mapped already keeps its first destination: the call changes nothing. Throws
  // `OrvantaException` "attempting to use a null track" for an empty destination, mapping
  // nothing.
  void addTrackMapping(std::pair<int, std::shared_ptr<Track const>> const& mapping);

  OrvTime time() const { return time_; }
  TrackMapping const& trackMapping() const { return trackMapping_; }

 protected:
  void executeCommands(CommandHandler const* handler) ORVANTA_UNDER_WRITE_LOCK override;

 private:
  OrvTime time_;
  TrackMapping trackMapping_;
};

}  // namespace Orvanta
