/*
 * Registers three importable files with the scripted loader when the scene is built, and reads the
 * project's bin back as a plain list. Nothing is imported here: a test runs its own commands on
 * the scene and then looks at the list.
 */
#include "support/commands/SourceCommandScene.h"

#include <utility>

#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/project/SourceBin.h"

namespace Orvanta::testing {

SourceCommandScene::SourceCommandScene() {
  // Picture and sound end together: 300 frames at 30 a second and 480000 samples at 48000 a second
  // both last 10 seconds.
  loader.setFile("clip.avi",
                 {Rect<int>(0, 0, 640, 480),
                  {videoTrackStats(Range<long long>(0, 300), UnsignedRational(30)),
                   audioTrackStats(Range<long long>(0, 480000), UnsignedRational(48000))}});
  loader.setFile("mute.avi", {Rect<int>(0, 0, 640, 480),
                              {videoTrackStats(Range<long long>(0, 90), UnsignedRational(30))}});
  loader.setFile("a & b.avi", {Rect<int>(0, 0, 640, 480),
                               {videoTrackStats(Range<long long>(0, 60), UnsignedRational(30))}});
}

std::vector<std::shared_ptr<Source const>> SourceCommandScene::sources() const {
  std::shared_ptr<SourceBin const> const bin = scene.project->sourceBin();
  std::vector<std::shared_ptr<Source const>> found;
  for (auto it = bin->begin(), last = bin->end(); it != last; ++it) {
    found.push_back(*it);
  }
  return found;
}

}  // namespace Orvanta::testing
