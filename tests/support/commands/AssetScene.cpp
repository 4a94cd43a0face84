/*
 * Builds the project assets and the stage that asset command tests start from. `rangeAsset()` puts
 * cloned pictures on the tracks of a separate timeline, then passes that timeline, the range and
 * the set of tracks to the asset. The `AssetScene` constructor loads two sources, makes the asset
 * from them, unloads them and only then adds the project's own mixer and tracks.
 */
#include "support/commands/AssetScene.h"

#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta::testing {

std::shared_ptr<ProjectAsset const> rangeAsset(std::shared_ptr<InternalProject> const& project,
                                               int tracks,
                                               std::vector<AssetPicture> const& pictures,
                                               Range<OrvTime> range) {
  auto const library = Timeline::create(project);
  auto const clips = GenericMixer::create(project);
  library->addMixer("clips", clips);
  ProjectAsset::TrackSet placed;
  for (int i = 0; i < tracks; ++i) {
    auto const track = GenericTrack::create(project);
    clips->addTrack(track, -1);
    placed.insert(track);
  }
  for (AssetPicture const& picture : pictures) {
    // Places a clone, so the source's own media stays off the track and one source can be used for
    // several pictures. `picture.track` must be from 0 to `tracks` - 1.
    clips->trackAtIndex(picture.track)
        ->addMedia(sharedClone(picture.source->mediaForTrackNumber(0)), picture.at);
  }
  return ProjectAsset::create(project, project, library, range, placed, {});
}

AssetScene::AssetScene() {
  auto const& project = scene.project;
  clip = project->loadSource("clip.avi");
  mute = project->loadSource("mute.avi");
  asset = rangeAsset(project, 4, {{clip, 0, 0}, {mute, 1, 100}, {mute, 2, 400}},
                     Range<OrvTime>(0, 1000));
  // Comes after the asset is built, since `rangeAsset()` takes the pictures from these sources.
  // The `clip` and `mute` members keep both alive afterwards.
  project->unloadSource(clip);
  project->unloadSource(mute);

  auto const main = project->newMixer("main");
  first = project->newTrack(main, -1);
  second = project->newTrack(main, -1);
}

std::shared_ptr<SourceBin const> AssetScene::bin() const {
  return scene.project->sourceBin();
}

}  // namespace Orvanta::testing
