#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/model/Effect.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/parameters/FakeEffect.h"

namespace Orvanta::testing {

// The fixture of the effect list commands: a text box placed on the command scene's picture
// track, and the effects it holds.
class EffectedBoxTest : public ::testing::Test {
 protected:
  // A new effect named `name`, on no media.
  std::shared_ptr<Effect> effect(std::string name) const {
    return std::make_shared<FakeEffect>(std::move(name), scene.project);
  }
  // The box's effects, in order.
  std::vector<Effect const*> effects() const {
    std::vector<Effect const*> list;
    for (auto const& each : std::as_const(*box).allEffects()) {
      list.push_back(each.get());
    }
    return list;
  }
  // Gives the box the effects "a", "b" and "c", in that order, kept in `held`.
  void holdThree() {
    held = {effect("a"), effect("b"), effect("c")};
    for (auto const& each : held) {
      box->addEffect(each);
    }
  }

  CommandScene scene;
  std::shared_ptr<TextBox> box = scene.placedBox(scene.pictures, 10, 40);
  std::vector<std::shared_ptr<Effect>> held;
};

}  // namespace Orvanta::testing
