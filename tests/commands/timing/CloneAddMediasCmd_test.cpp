/*
 * Copies mapped media onto chosen tracks as one undoable command, and checks the single copying
 * command on its own at the end. Mappings from track to media and clone editors are given before
 * the run; afterwards the clone map and the clone list tell which copies were made. The earliest
 * mapped media lands at the command's time and the others keep their distance from it. A failing
 * step takes back the steps before it, so the tracks end as they began.
 */
#include "orvanta/commands/timing/CloneAddMediasCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/CloneCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;

// A host's clone editor: keeps each copy it is given and whether it lay on a track then, and
// renames it.
class RenamingEditor : public CloneAddMediasCmd::CloneEditor {
 public:
  void editClone(std::shared_ptr<Media> clone) override {
    // The track is looked up before the last line moves the pointer away, and its state is stored
    // now because the copy is placed on a track later.
    onATrack.push_back(!clone->parentTrack().expired());
    clone->addMetaData("name", "copy");
    edited.push_back(std::move(clone));
  }

  std::vector<std::shared_ptr<Media>> edited;
  std::vector<bool> onATrack;
};

// The command scene with two more visual tracks to clone into, and a box A at 10 on the
// pictures and a box B at 25 on the overlays, each 10 long.
class CloneAddMediasCmdTest : public ::testing::Test {
 protected:
  OrvTime startOf(std::shared_ptr<Media const> const& media) const {
    return media->trackRange().start;
  }

  // Must come before the tracks and boxes, whose initialisers use the scene.
  CommandScene scene;
  std::shared_ptr<VisualTrack> first = scene.project->newVisualTrack(-1);
  std::shared_ptr<VisualTrack> second = scene.project->newVisualTrack(-1);
  std::shared_ptr<TextBox> a = scene.placedBox(scene.pictures, 10, 10);
  std::shared_ptr<TextBox> b = scene.placedBox(scene.overlays, 25, 10);
};

TEST_F(CloneAddMediasCmdTest, PlacesTheCopiesKeepingTheirSpacingFromTheTime) {
  auto const command = CloneAddMediasCmd::create(100);
  command->addMapping(first, a);
  command->addMapping(second, b);
  auto const editor = std::make_shared<RenamingEditor>();
  command->addCloneEditor(editor);
  EXPECT_EQ(command->time(), 100);
  EXPECT_EQ(command->mappedTrack(b), second);
  // Asking for a media that was never mapped gives null and does not throw.
  EXPECT_EQ(command->mappedTrack(scene.box(5)), nullptr);
  // The list exists before the run but is empty, as copies are made on execution.
  EXPECT_TRUE(command->clones()->empty());
  EXPECT_EQ(writeXml(*command), "<CloneAddMediasCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");

  // A starts at 10 and is the earliest, so its copy goes to 100. B starts at 25, which is 15
  // later, so its copy goes to 100 + 15 = 115.
  scene.expectRoundTrip(command, [&] {
    ASSERT_EQ(command->cloneMap().size(), 2u);
    auto const copyOfA = command->cloneMap().at(a);
    auto const copyOfB = command->cloneMap().at(b);
    EXPECT_EQ(copyOfA->parentTrack().lock(), first);
    EXPECT_EQ(startOf(copyOfA), 100);
    EXPECT_EQ(copyOfB->parentTrack().lock(), second);
    EXPECT_EQ(startOf(copyOfB), 115);
    EXPECT_EQ(a->parentTrack().lock(), scene.pictures);
  });
  // Two edits for two copies, although the round trip also redoes the command: redo puts back the
  // edited copies and must not edit them again.
  ASSERT_EQ(editor->edited.size(), 2u);
  EXPECT_EQ(editor->onATrack, (std::vector<bool>{false, false}));
  std::vector<std::shared_ptr<Media>> const clones = *command->clones();
  EXPECT_EQ(clones.size(), 2u);
  for (auto const& copy : clones) {
    // Compares pointers, so the listed clones must be the very objects the editor renamed.
    EXPECT_NE(std::find(editor->edited.begin(), editor->edited.end(), copy), editor->edited.end());
    EXPECT_EQ(copy->metaDataValue("name"), "copy");
  }
}

TEST_F(CloneAddMediasCmdTest, OneMediaMappedToTwoTracksIsCopiedForEachAndMappedToTheLater) {
  auto const command = CloneAddMediasCmd::create(300);
  command->addMapping(first, a);
  command->addMapping(second, a);
  // Mappings are ordered by track pointer, and which of the two tracks has the lower address
  // varies from run to run. The test therefore works out the order instead of assuming that the
  // first track comes first.
  std::shared_ptr<Track const> const earlier =
      std::min<std::shared_ptr<Track const>>(first, second);
  std::shared_ptr<Track const> const later = std::max<std::shared_ptr<Track const>>(first, second);
  EXPECT_EQ(command->mappedTrack(a), earlier);
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(first->numMedias(), 1);
    EXPECT_EQ(second->numMedias(), 1);
    // The map has one entry per original media, so the copy for the later track replaces the
    // earlier one there, though both copies lie on their tracks.
    ASSERT_EQ(command->cloneMap().size(), 1u);
    EXPECT_EQ(command->cloneMap().at(a)->parentTrack().lock(), later);
    EXPECT_EQ(startOf(command->cloneMap().at(a)), 300);
  });
}

TEST_F(CloneAddMediasCmdTest, MappingRefusesAnOverlapOnOneTrackButNotATouch) {
  auto const command = CloneAddMediasCmd::create(0);
  command->addMapping(first, a);
  bool caught = false;
  try {
    // A covers [10, 20) and is already mapped to this track, so mapping it again overlaps itself.
    // The exception reports A's own start, 10, and not the command's time, 0.
    command->addMapping(first, a);
  } catch (CollisionException const& collision) {
    caught = true;
    EXPECT_EQ(std::string(collision.what()), "Collision exception.");
    EXPECT_EQ(*collision.collidingMedia(), CollisionException::MediaList{a});
    EXPECT_EQ(collision.media(), a);
    EXPECT_EQ(collision.time(), 10);
  }
  // Without this flag the test would pass when nothing is thrown, since the checks in the handler
  // would be skipped.
  EXPECT_TRUE(caught);
  // Starts at 20, exactly where A ends. Ranges are half open, so touching is no overlap.
  auto const touching = scene.placedBox(scene.pictures, 20, 5);
  command->addMapping(first, touching);
  EXPECT_EQ(command->mappings().at(first).size(), 2u);

  EXPECT_EQ(exactRefusal<OrvantaException>([&] { command->addMapping(nullptr, b); }),
            "attempting to use a null track");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { command->addMapping(first, nullptr); }),
            "attempting to use a null media");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { command->addCloneEditor(nullptr); }),
            "attempting to use a null clone editor");
  // The refused null track and null media left no entry behind; the one key is the first track.
  EXPECT_EQ(command->mappings().size(), 1u);
}

TEST_F(CloneAddMediasCmdTest, WithoutMappingsItMakesNothing) {
  auto const command = CloneAddMediasCmd::create(0);
  std::string const before = scene.document();
  scene.expectRoundTrip(command);
  EXPECT_EQ(scene.document(), before);
  EXPECT_TRUE(command->clones()->empty());
  // A run without mappings still succeeds and records no step to undo.
  EXPECT_EQ(command->numUndoCommands(), 0u);
}

TEST_F(CloneAddMediasCmdTest, ACopyThatCollidesOnItsTrackUndoesEveryStep) {
  // Occupies [120, 130). With A's copy at 100, B's copy would cover [115, 125) and collide, while
  // A's copy has free room on the other track and must be gone afterwards.
  scene.placedBox(second, 120, 10);
  auto const command = CloneAddMediasCmd::create(100);
  command->addMapping(first, a);
  command->addMapping(second, b);
  scene.expectRefusal<CollisionException>(command, "Collision exception.");
  EXPECT_EQ(first->numMedias(), 0);
}

TEST_F(CloneAddMediasCmdTest, ACloneCarriesMappingsAndCopiesButNoStepsOrEditors) {
  ProjectWriter::Claim const writer;
  auto const command = CloneAddMediasCmd::create(100);
  command->addMapping(first, a);
  auto const editor = std::make_shared<RenamingEditor>();
  command->addCloneEditor(editor);
  ASSERT_TRUE(scene.project->execute(command));
  std::shared_ptr<CloneAddMediasCmd> const copy(command->clone());
  EXPECT_EQ(copy->time(), 100);
  EXPECT_EQ(copy->mappings(), command->mappings());
  EXPECT_EQ(copy->cloneMap(), command->cloneMap());
  EXPECT_EQ(copy->numUndoCommands(), 0u);
  std::string const before = scene.document();
  // The copied command holds no steps, so undoing it succeeds and changes nothing, even though its
  // clone map names copies that lie on a track.
  ASSERT_TRUE(copy->unexecute(scene.project.get()));
  EXPECT_EQ(scene.document(), before);
  EXPECT_EQ(editor->edited.size(), 1u);
}

TEST(CloneCmdTest, CopiesOnceAndWritesWhatItCopied) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  auto const title = scene.placedBox(scene.pictures, 10, 40);
  auto const command = CloneCmd<Media>::create(title);
  // The cast matters because a base pointer may hold another address than the derived one, and the
  // command writes its media as a pointer to Media.
  std::string const original = Command::pointerText(static_cast<Media const*>(title.get()));
  EXPECT_EQ(writeXml(*command),
            "<CloneCmd id=\"1\" cloneable=\"" + original + "\" clone=\"0000000000000000\" />\n");
  EXPECT_EQ(command->description(), "");
  ASSERT_TRUE(command->execute(scene.project.get()));
  auto const copy = command->clonedObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, title);
  EXPECT_TRUE(copy->parentTrack().expired());
  // Undo keeps the copy and redo gives the same object back. Later steps that refer to the copy,
  // such as its addition to a track, would otherwise point at a different media.
  EXPECT_TRUE(command->unexecute(scene.project.get()));
  EXPECT_TRUE(command->reexecute(scene.project.get()));
  EXPECT_EQ(command->clonedObject(), copy);
  EXPECT_EQ(writeXml(*command), "<CloneCmd id=\"1\" cloneable=\"" + original + "\" clone=\"" +
                                    Command::pointerText(copy.get()) + "\" />\n");

  std::shared_ptr<CloneCmd<Media>> const blank(command->clone());
  // A clone of this command drops even the media to copy, so it can be written but is refused when
  // run.
  EXPECT_EQ(blank->clonedObject(), nullptr);
  EXPECT_EQ(writeXml(*blank),
            "<CloneCmd id=\"1\" cloneable=\"0000000000000000\" clone=\"0000000000000000\" />\n");
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              blank->execute(scene.project.get());
            }),
            "attempting to use a null media");
}

}  // namespace
}  // namespace Orvanta
