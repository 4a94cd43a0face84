#pragma once

#include <memory>
#include <string>

#include "orvanta/project/Source.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/project/FakeProject.h"
#include "support/project/TempDir.h"

namespace Orvanta::testing {

// What a source needs: a live project lock, a project edit rate of 30/1, a scripted stats
// loader that is the only one registered while the scene lives, and a temporary folder for
// real files.
//
//   SourceScene scene;
//   auto const clip = scene.addFile("clip.avi", {Rect<int>(0, 0, 640, 480),
//                                                {videoTrackStats({0, 300}, 30)}});
//   auto const source = scene.load(clip);
struct SourceScene {
  // Creates the file `name` in the folder, tells the loader of it and returns its path.
  std::string addFile(std::string const& name, ScriptedStatsLoader::File file);
  // `Source::create` of `filename` in this scene.
  std::shared_ptr<Source> load(std::string const& filename);

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<FixedEditRate> editRate = std::make_shared<FixedEditRate>(30);
  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  TempDir folder;
};

}  // namespace Orvanta::testing
