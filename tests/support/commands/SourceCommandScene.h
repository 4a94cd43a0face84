#pragma once

#include <memory>
#include <vector>

#include "orvanta/project/Source.h"
#include "support/commands/CommandScene.h"
#include "support/media/ScriptedStatsLoader.h"

namespace Orvanta::testing {

// The command scene with files a host can import: "clip.avi" (a picture of 300 frames and a
// sound as long), "mute.avi" (a picture of 90 frames) and "a & b.avi" (a picture of 60 frames,
// a name that needs escaping). The scripted loader is the only one registered while it lives.
//
//   SourceCommandScene files;
//   files.scene.expectRoundTrip(LoadSourceCmd::create("clip.avi"));
struct SourceCommandScene {
  SourceCommandScene();

  // The project's sources, in the bin's order.
  std::vector<std::shared_ptr<Source const>> sources() const;

  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
};

}  // namespace Orvanta::testing
