#pragma once

#include <memory>
#include <vector>

#include "orvanta/project/ProjectAsset.h"
#include "orvanta/project/Source.h"
#include "support/commands/SourceCommandScene.h"

namespace Orvanta {

class InternalProject;
class Timeline;
class Track;

namespace testing {

// A source's picture placed at `at` on track `track` of an asset's timeline (`rangeAsset`).
struct AssetPicture {
  std::shared_ptr<Source const> source;
  int track;
  OrvTime at;
};

// A project asset of `project`, made from `range` of a timeline of its own (not the project's)
// whose named mixer "clips" holds `tracks` generic tracks with `pictures` on them.
std::shared_ptr<ProjectAsset const> rangeAsset(std::shared_ptr<InternalProject> const& project,
                                               int tracks,
                                               std::vector<AssetPicture> const& pictures,
                                               Range<OrvTime> range);

// The stage of the project-asset commands: the source command scene with a project asset of
// its project, made from the range (0, 1000) of a timeline of its own (not the project's)
// whose named mixer "clips" holds four generic tracks:
//   0: the picture of "clip.avi" at 0 (300 long);
//   1: the picture of "mute.avi" at 100 (90 long);
//   2: the picture of "mute.avi" at 400 (90 long);
//   3: nothing.
// The two sources were loaded to make those pictures and unloaded again, so the project's bin
// is empty while the asset's holds `clip` and `mute`, in that order. The project has a named
// mixer "main" of two generic tracks, `first` and `second`, which take every media.
//
//   AssetScene stage;
//   auto const place = MapProjectAssetToTracksCmd::create(stage.asset, 50, stage.bin());
struct AssetScene {
  AssetScene();

  // The project's source bin.
  std::shared_ptr<SourceBin const> bin() const;
  // The project's sources, in the bin's order.
  std::vector<std::shared_ptr<Source const>> sources() const { return files.sources(); }

  SourceCommandScene files;
  CommandScene const& scene = files.scene;
  std::shared_ptr<Source const> clip;
  std::shared_ptr<Source const> mute;
  std::shared_ptr<ProjectAsset const> asset;
  std::shared_ptr<Track> first;
  std::shared_ptr<Track> second;
};

}  // namespace testing
}  // namespace Orvanta
