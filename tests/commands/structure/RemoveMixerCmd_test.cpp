/*
 * Checks the command that takes the visual or audio mixer off the timeline and keeps it for undo.
 * Each test is written once and run for both kinds; a small struct per kind supplies the mixer
 * type, the access to the project and the expected messages. The cases cover the round trip,
 * removal with no mixer there, an undo that finds the place taken, and a clone that has nothing to
 * put back.
 */
#include "orvanta/commands/structure/RemoveMixerCmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;

// What differs between the two kinds: the timeline's mixer of the kind, how a host puts one
// back outside the history, and the refusals.
struct VisualKind {
  using Mixer = VisualMixer;
  static std::shared_ptr<VisualMixer const> current(InternalProject& project) {
    return project.visualMixer();
  }
  // Goes straight to the project and not through a command, so the history does not learn of the
  // new mixer. The claim is held until the function returns.
  static void makeAnother(InternalProject& project) {
    ProjectWriter::Claim const writer;
    project.newVisualMixer(320, 200);
  }
  // kNone is expected from removing a second time, kTaken from undoing a removal after another
  // mixer has taken the place.
  static constexpr char kNone[] = "Can't remove a video mixer if we don't have one";
  static constexpr char kTaken[] = "Can't create a new video mixer if we already have one";
};

struct AudioKind {
  using Mixer = AudioMixer;
  static std::shared_ptr<AudioMixer const> current(InternalProject& project) {
    return project.audioMixer();
  }
  static void makeAnother(InternalProject& project) {
    ProjectWriter::Claim const writer;
    project.newAudioMixer(22050, 8, 1);
  }
  static constexpr char kNone[] = "Can't remove an audio mixer if we don't have one";
  static constexpr char kTaken[] = "Can't create a new audio mixer if we already have one";
};

template <typename Kind>
class RemoveMixerCmdTest : public ::testing::Test {
 protected:
  RemoveMixerCmdTest() {
    // Both mixers get a media whichever kind is tested, so a removal that lost tracks or media
    // would show in the document.
    scene.placedBox(scene.pictures, 10, 40);
    scene.placedSound(scene.sounds, 10, 40);
  }

  CommandScene scene;
};

using MixerKinds = ::testing::Types<VisualKind, AudioKind>;
// Instantiates every test below once per kind, with the kind as TypeParam.
TYPED_TEST_SUITE(RemoveMixerCmdTest, MixerKinds);

TYPED_TEST(RemoveMixerCmdTest, TakesTheMixerOffAndPutsTheSameOneBackWithItsTracks) {
  using Mixer = typename TypeParam::Mixer;
  // The base class depends on the template parameter, so its member has to be reached through
  // `this`; the local reference keeps the rest of the body short.
  CommandScene const& scene = this->scene;
  auto const mixer = TypeParam::current(*scene.project);
  auto const command = RemoveMixerCmd<Mixer>::create();
  // Before execution the removed mixer is null, written as sixteen zeros.
  EXPECT_EQ(writeXml(*command), "<RemoveMixerCmd id=\"1\" removedMixer=\"0000000000000000\" />\n");
  EXPECT_EQ(command->description(), "");

  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(TypeParam::current(*scene.project), nullptr);
    EXPECT_EQ(command->removedMixer(), mixer);
    EXPECT_TRUE(mixer->parentTimeline().expired());
  });
  EXPECT_EQ(command->removedMixer(), mixer);
  EXPECT_EQ(writeXml(*command), "<RemoveMixerCmd id=\"1\" removedMixer=\"" +
                                    Command::pointerText(mixer.get()) + "\" />\n");
  // Comparing with the pointer taken at the start shows that undo returns the same mixer and does
  // not build another.
  scene.project->undo();
  EXPECT_EQ(TypeParam::current(*scene.project), mixer);
}

TYPED_TEST(RemoveMixerCmdTest, RefusesAnAbsentMixerAndAnUndoWhoseMixerWasReplaced) {
  using Mixer = typename TypeParam::Mixer;
  CommandScene const& scene = this->scene;
  ASSERT_TRUE(scene.project->execute(RemoveMixerCmd<Mixer>::create()));
  // This refusal is not recorded, so the first removal is still the step that the undo below tries
  // to take back.
  scene.expectRefusal<AddRemoveException>(RemoveMixerCmd<Mixer>::create(), TypeParam::kNone);

  TypeParam::makeAnother(*scene.project);
  std::string const before = scene.document();
  std::size_t const recorded = scene.undoCount();
  EXPECT_EQ(exactRefusal<AddRemoveException>([&] { scene.project->undo(); }), TypeParam::kTaken);
  EXPECT_EQ(scene.document(), before);
  // The refused undo keeps its step in the history, and the mixer made in the meantime stays.
  EXPECT_EQ(scene.undoCount(), recorded);
}

TYPED_TEST(RemoveMixerCmdTest, ACloneIsBlankButNamed) {
  using Mixer = typename TypeParam::Mixer;
  CommandScene const& scene = this->scene;
  auto const command = RemoveMixerCmd<Mixer>::create();
  command->setName("drop");
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<RemoveMixerCmd<Mixer>> const copy(command->clone());
  EXPECT_EQ(copy->name(), "drop");
  // The clone is taken after execution and still has no removed mixer: only the name is carried
  // over.
  EXPECT_EQ(copy->removedMixer(), nullptr);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              // Called directly, since the clone was never executed and is not in the history;
              // with no mixer to put back it has to refuse.
              copy->unexecute(scene.project.get());
            }),
            "attempting to use a null mixer");
}

}  // namespace
}  // namespace Orvanta
