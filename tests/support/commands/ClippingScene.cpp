/*
 * Sets up boxes through the command scene, then reads clippings back as plain start times. Every
 * start comes from placedOn, which walks a track's media; firstTrackStarts keeps only the times.
 * The fixture builds on the scene: it runs a range copy in the project and keeps the clipping that
 * the copy made.
 */
#include "support/commands/ClippingScene.h"

#include "orvanta/clipboard/ClipBoard.h"
#include "orvanta/commands/clipboard/CopyRangeClippingCmd.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"

namespace Orvanta::testing {

ClippingScene::ClippingScene()
    : first(scene.placedBox(scene.pictures, 100, 50)),
      second(scene.placedBox(scene.pictures, 250, 50)),
      third(scene.placedBox(scene.overlays, 400, 50)) {}

unsigned ClippingScene::clipboardSize() const {
  return scene.project->clipBoard()->size();
}

std::vector<OrvTime> ClippingScene::firstTrackStarts(Clipping const& clipping) {
  std::vector<OrvTime> starts;
  for (auto const& [start, media] :
       placedOn(*clipping.timeline()->visualMixer()->trackAtIndex(0))) {
    starts.push_back(start);
  }
  return starts;
}

std::vector<std::pair<OrvTime, Media const*>> ClippingScene::placedOn(Track const& track) {
  std::vector<std::pair<OrvTime, Media const*>> found;
  auto const medias = track.allMedias();
  for (auto const& media : *medias) {
    // The pair borrows the media without owning it, so it is usable only while something else
    // keeps the media alive.
    found.emplace_back(media->trackRange().start, media.get());
  }
  return found;
}

CopiedPicturesTest::CopiedPicturesTest() {
  auto const copy =
      CopyRangeClippingCmd::create(stage.scene.project->timeline(), Range<OrvTime>(0, 400), "");
  // Only this track is named, so the box on the overlays stays out. The clipping counts from the
  // first box: 100 becomes 0 and 250 becomes 250 - 100 = 150.
  copy->addTrack(stage.scene.pictures);
  stage.scene.project->execute(copy);
  clipping = copy->clipping();
}

std::shared_ptr<AbstractVisualTrack const> CopiedPicturesTest::clipTrack() const {
  return clipping->timeline()->visualMixer()->trackAtIndex(0);
}

}  // namespace Orvanta::testing
