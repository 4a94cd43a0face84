/*
 * Builds a project asset from a small library timeline whose "clips" mixer has four tracks, with
 * cloned source media on the first three. Both sources are unloaded once the asset exists, and the
 * project then gets a "main" mixer with two tracks of its own.
 */
#include "support/AssetScene.h"

#include "orvanta/foundation/Range.h"
#include "orvanta/media/Media.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"

namespace Orvanta::testing {

AssetScene::AssetScene() {
  auto const& project = scene.project;
  clip = project->loadSource("clip.avi");
  mute = project->loadSource("mute.avi");
  auto const library = Timeline::create(project);
  auto const clips = GenericMixer::create(project);
  library->addMixer("clips", clips);
  ProjectAsset::TrackSet tracks;
  for (int i = 0; i < 4; ++i) {
    auto const track = GenericTrack::create(project);
    clips->addTrack(track, -1);
    tracks.insert(track);
  }
  clips->trackAtIndex(0)->addMedia(sharedClone(clip->mediaForTrackNumber(0)), 0);
  clips->trackAtIndex(1)->addMedia(sharedClone(mute->mediaForTrackNumber(0)), 100);
  // The track at index 3 gets no media but still belongs to the asset's track set.
  clips->trackAtIndex(2)->addMedia(sharedClone(mute->mediaForTrackNumber(0)), 400);
  asset = ProjectAsset::create(project, project, library, Range<OrvTime>(0, 1000), tracks, {});
  // Unloading has to wait until the clones are taken, since they are made from the media of these
  // two sources.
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
