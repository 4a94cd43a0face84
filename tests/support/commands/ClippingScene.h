#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "support/commands/CommandScene.h"

namespace Orvanta::testing {

// The command scene with boxes to copy: on `pictures` at 100 and 250, on `overlays` at 400,
// each 50 long.
//
//   ClippingScene stage;
//   auto const copy = CopyRangeClippingCmd::create(stage.scene.project->timeline(), ...);
struct ClippingScene {
  ClippingScene();

  // The number of clippings on the project's clipboard.
  unsigned clipboardSize() const;

  // The start of each media on the first track of the clipping's visual mixer, in order.
  static std::vector<OrvTime> firstTrackStarts(Clipping const& clipping);
  // The start of each media on `track`, with the media, in order.
  static std::vector<std::pair<OrvTime, Media const*>> placedOn(Track const& track);

  CommandScene scene;
  std::shared_ptr<TextBox> first;
  std::shared_ptr<TextBox> second;
  std::shared_ptr<TextBox> third;
};

// The fixture of the commands that place a clipping: the two boxes of `pictures` copied to the
// clipboard by a range copy of (0, 400), at 0 and 150 in the clipping.
class CopiedPicturesTest : public ::testing::Test {
 protected:
  CopiedPicturesTest();

  // The clipping's first visual track.
  std::shared_ptr<AbstractVisualTrack const> clipTrack() const;

  ClippingScene stage;
  std::shared_ptr<Clipping> clipping;
};

}  // namespace Orvanta::testing
