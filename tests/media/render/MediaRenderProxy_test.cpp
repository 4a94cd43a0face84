#include "orvanta/media/render/MediaRenderProxy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvanta/commands/effects/AddEdgeModCmd.h"
#include "orvanta/commands/effects/MoveEdgeModCmd.h"
#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvTime.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/SafeRational.h"
#include "orvanta/foundation/TransformMatrix.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/render/AudioMediaRenderProxy.h"
#include "orvanta/media/render/VisualMediaRenderProxy.h"
#include "orvanta/model/ProjectReadLock.h"
#include "orvanta/model/ThreadSafe.h"
#include "orvanta/parameters/InterpolatingParam.h"
#include "orvanta/parameters/VectorParam.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/FakeProject.h"
#include "support/threads/Signal.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::FakeProject;
using testing::Signal;

// A renderer thread asks the proxies of a placed box and a placed sound, and the media
// themselves, for every answer in a loop while the host adds fades to new edge-modification
// groups of both, lengthens them and undoes it all. Each answer is read whole under the
// project's read lock: the thread sanitizer sees no race, and the faded value at time 2 is
// the value before a fade (1) or with the whole fade of length 4 (0.5), never a mix. With
// `insideItsGuard`, the renderer holds a read lock of its own around each round of answers, as
// the proxies advise, and the answers are read under it.
void readWholeAnswersWhileTheHostEdits(bool insideItsGuard) {
  constexpr int kRounds = 400;
  SafeRational const time(2);
  CommandScene const scene;
  auto const box = scene.placedBox(scene.pictures, 10, 40);
  auto const sound = scene.placedSound(scene.sounds, 10, 40);
  std::shared_ptr<Parameter<double> const> const opacity = std::as_const(*box).opacity();
  std::shared_ptr<Parameter<double> const> const volume = std::as_const(*sound).volume();
  std::unique_ptr<VisualMediaRenderProxy> const picture(VisualMediaRenderProxy::create(box));
  std::unique_ptr<AudioMediaRenderProxy> const audio(AudioMediaRenderProxy::create(sound));
  TransformMatrix const still = picture->calcTransformAtTime(box.get(), time);
  Range<double> const shown = picture->mediaRange();
  Range<double> const played = audio->mediaRange();
  auto const faded = [](double value) { return value == 1.0 || value == 0.5; };

  Signal reading;
  std::jthread renderer([&](std::stop_token const& stop) {
    while (!stop.stop_requested()) {
      std::optional<ProjectReadLock> guard;
      if (insideItsGuard) {
        guard.emplace(box->projectMutex());
      }
      EXPECT_PRED1(faded, picture->transformedDoubleParameterValueAtTime(opacity, time));
      EXPECT_PRED1(faded, box->transformedDoubleParameterValueAtTime(opacity, time));
      EXPECT_EQ(box->parameterValueAtTime<double>(opacity, time), 1.0);
      EXPECT_EQ(picture->media(), box);
      EXPECT_EQ(picture->opacity(), opacity);
      EXPECT_EQ(picture->width(), 200.0F);
      EXPECT_EQ(picture->trackRange(), Range<OrvTime>(10, 40));
      EXPECT_EQ(picture->mediaRange(), shown);
      EXPECT_NE(picture->geometryCropParam(), nullptr);
      EXPECT_NE(picture->translation(), nullptr);
      EXPECT_EQ(picture->calcTransformAtTime(box.get(), time), still);

      EXPECT_PRED1(faded, audio->transformedDoubleParameterValueAtTime(volume, time));
      EXPECT_PRED1(faded, sound->transformedDoubleParameterValueAtTime(volume, time));
      EXPECT_EQ(audio->volume(), volume);
      EXPECT_EQ(audio->trackRange(), Range<OrvTime>(10, 40));
      EXPECT_EQ(audio->mediaRange(), played);
      reading.set();
    }
  });
  ASSERT_TRUE(reading.wait());
  for (int round = 0; round < kRounds; ++round) {
    std::string const group = "fade" + std::to_string(round);
    for (auto const& [media, parameter] :
         {std::pair{std::shared_ptr<Media const>(box), opacity},
          std::pair{std::shared_ptr<Media const>(sound), volume}}) {
      ASSERT_TRUE(scene.project->execute(
          AddLeftEdgeModCmd::create(media, group, EdgeModification(parameter, FadeInFunc()))));
      ASSERT_TRUE(
          scene.project->execute(MoveLeftEdgeModCmd::create(media, group, SafeRational(4))));
    }
    for (int step = 0; step < 4; ++step) {
      scene.project->undo();
    }
  }
  renderer.request_stop();
  renderer.join();
  EXPECT_EQ(box->edgeModGroupNames()->size(), 0U);
  EXPECT_EQ(sound->edgeModGroupNames()->size(), 0U);
}

TEST(MediaRenderProxy, ARendererReadsWholeAnswersWhileTheHostEditsEdgeModifications) {
  readWholeAnswersWhileTheHostEdits(false);
}

TEST(MediaRenderProxy, ARendererReadsWholeAnswersInsideItsOwnGuardWhileTheHostEdits) {
  readWholeAnswersWhileTheHostEdits(true);
}

// Every answer a renderer asks of either proxy but `media()` is refused once the project is
// gone, and so inside a read lock the renderer took before the project went: that lock then
// holds nothing of a live project.
TEST(MediaRenderProxy, EveryAnswerIsRefusedOnceTheProjectIsGoneInsideTheRenderersGuardToo) {
  SafeRational const time(2);
  std::array<double, 3> const given{1.0, 1.0, 1.0};
  for (bool const insideItsGuard : {false, true}) {
    auto project = std::make_shared<FakeProject>();
    auto const box = std::make_shared<TextBox>("Title", 40, 200.0F, 100.0F, project);
    auto const sound = AudioTransition::create(40, project);
    std::shared_ptr<Parameter<double> const> const opacity = std::as_const(*box).opacity();
    std::shared_ptr<Parameter<double> const> const volume = std::as_const(*sound).volume();
    std::unique_ptr<VisualMediaRenderProxy> const picture(VisualMediaRenderProxy::create(box));
    std::unique_ptr<AudioMediaRenderProxy> const audio(AudioMediaRenderProxy::create(sound));
    std::optional<ProjectReadLock> guard;
    if (insideItsGuard) {
      guard.emplace(box->projectMutex());
    }
    project.reset();

    std::vector<std::function<void()>> const answers{
        [&] { picture->opacity(); },
        [&] { picture->transformedDoubleParameterValueAtTime(opacity, time); },
        [&] { picture->width(); },
        [&] { picture->trackRange(); },
        [&] { picture->mediaRange(); },
        [&] { picture->geometryCropParam(); },
        [&] { picture->translation(); },
        [&] { picture->rotation(); },
        [&] { picture->shear(); },
        [&] { picture->scale(); },
        [&] { picture->anchor(); },
        [&] { picture->calcTransformAtTime(box.get(), time); },
        [&] { picture->calcTransformAtTimeWithScale(box.get(), 2, given); },
        [&] { picture->calcTransformAtTimeWithTranslation(box.get(), 2, given); },
        [&] { audio->volume(); },
        [&] { audio->transformedDoubleParameterValueAtTime(volume, time); },
        [&] { audio->trackRange(); },
        [&] { audio->mediaRange(); },
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "answer " << i << (insideItsGuard ? ", guarded" : ""));
      EXPECT_EQ(exactRefusal<DanglingWeakPtrException<ThreadSafe const>>(answers[i]),
                "attempting to use an object whose project is gone");
    }
    EXPECT_EQ(picture->media(), box);
  }
}

}  // namespace
}  // namespace Orvanta
