#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/effects/model/Effect.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "support/commands/CommandScene.h"
#include "support/parameters/FakeEffect.h"

namespace Orvanta::testing {

// The fixture of the effect list commands on a unified media: a unified media of a sound and a
// box, placed on a generic track of the command scene, holding the audio effects A and C and the
// picture effects B and D in the unified order D, A, B, C ("effectIndex" 0 to 3), kept in that
// order in `held`, while its picture half lists B before D: the halves' own lists do not follow
// the unified order.
class EffectedUnifiedTest : public ::testing::Test {
 protected:
  EffectedUnifiedTest() {
    EXPECT_TRUE(scene.project->execute(AddMediaCmd::create(track, media, 0)));
    auto const a = audioEffect();
    auto const b = pictureEffect();
    auto const c = audioEffect();
    auto const d = pictureEffect();
    media->addEffect(a);
    media->addEffect(b);
    media->addEffect(c);
    media->insertEffect(d, 0);
    held = {d, a, b, c};
  }

  // An audio effect ("Captions" is one) and a picture effect, on no media.
  std::shared_ptr<Effect> audioEffect() const {
    return std::make_shared<FakeEffect>("Captions", scene.project);
  }
  std::shared_ptr<Effect> pictureEffect() const {
    return std::make_shared<FakeEffect>("Glow", scene.project);
  }

  CommandScene scene;
  std::shared_ptr<Track> track = scene.project->newTrack(scene.project->newMixer("clips"), -1);
  std::shared_ptr<UnifiedMedia> media = std::make_shared<UnifiedMedia>(
      AudioTransition::create(40, scene.project), scene.box(40), scene.project, true);
  std::vector<std::shared_ptr<Effect>> held;
};

}  // namespace Orvanta::testing
