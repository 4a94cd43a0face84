#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "orvanta/clipboard/Clipping.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/media/TextBox.h"
#include "support/CommandScene.h"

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

}  // namespace Orvanta::testing
