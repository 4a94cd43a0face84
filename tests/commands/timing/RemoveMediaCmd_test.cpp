/*
 * Checks taking a media and those linked to it off their tracks, reporting each with the track it
 * lay on, and putting them back on undo. The first tests look at a command that never runs: its
 * text, its empty report and its clone. The next ones run removals on three linked media, where
 * expectRoundTrip calls the given check while the media are off and leaves the command executed.
 * The last one removes from a track that has itself been taken off the timeline.
 */
#include "orvanta/commands/timing/RemoveMediaCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/sources/UnloadSourceCmd.h"
#include "orvanta/commands/structure/RemoveTrackCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceCommandScene.h"
#include "support/media/FakeClip.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::FakeClip;
using testing::FakeProject;
using testing::SourceCommandScene;
using testing::writeXml;

class RemoveMediaCmdTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Track const> track = GenericTrack::create(project);
  std::shared_ptr<Media const> media = FakeClip::create(project);
};

TEST_F(RemoveMediaCmdTest, WritesTheCreationTrackAndTheMedia) {
  auto const command = RemoveMediaCmd<Media>::create(track, media);
  EXPECT_EQ(writeXml(*command), "<RemoveMediaCmd id=\"1\" track=\"" +
                                    Command::pointerText(track.get()) + "\" mediaToRemove=\"" +
                                    Command::pointerText(media.get()) + "\" />\n");
  EXPECT_EQ(command->description(), "");
  // The report is filled by running the command, not by creating it.
  EXPECT_TRUE(command->removedMedia().empty());
}

TEST_F(RemoveMediaCmdTest, ACloneIsBlankButNamed) {
  auto const named = RemoveMediaCmd<Media>::create(track, media);
  named->setName("delete");
  std::shared_ptr<RemoveMediaCmd<Media>> const copy(named->clone());
  EXPECT_EQ(copy->name(), "delete");
  EXPECT_TRUE(copy->removedMedia().empty());
  // Neither track nor media is carried over, and a null pointer is written as sixteen zeros. Such
  // a clone cannot be run as it is: the project refuses it for its null media.
  EXPECT_EQ(writeXml(*copy),
            "<RemoveMediaCmd id=\"1\" track=\"0000000000000000\" "
            "mediaToRemove=\"0000000000000000\" />\n");
}

// ---- Through a project

// A box at 10 for 40 on the pictures, linked to a sound and to an overlay of the same range.
class RemoveMediaRoadTest : public ::testing::Test {
 protected:
  // The body runs after the members below have been initialized, so all three media already lie on
  // their tracks when they are linked.
  RemoveMediaRoadTest() {
    title->joinLinkGroup(voice);
    title->joinLinkGroup(overlay);
  }

  using Removed = std::vector<std::pair<Media const*, Track const*>>;
  // Reduces the report to raw pointers in its own order, so that media, tracks and sequence can be
  // compared at once with a list built from get().
  static Removed removedOf(RemoveMediaCmd<Media> const& command) {
    Removed removed;
    for (auto const& [media, track] : command.removedMedia()) {
      removed.emplace_back(media.get(), track.get());
    }
    return removed;
  }

  CommandScene scene;
  std::shared_ptr<TextBox> title = scene.placedBox(scene.pictures, 10, 40);
  std::shared_ptr<AudioTransition> voice = scene.placedSound(scene.sounds, 10, 40);
  std::shared_ptr<TextBox> overlay = scene.placedBox(scene.overlays, 10, 40);
};

TEST_F(RemoveMediaRoadTest, TakesOffTheLinkedMediaFirstAndPutsAllBack) {
  auto const removal = RemoveMediaCmd<Media>::create(scene.pictures, title);
  // The sequence is part of the check, since vectors are equal only element by element: the linked
  // media first, then the one the command was created for.
  Removed const expected{{voice.get(), scene.sounds.get()},
                         {overlay.get(), scene.overlays.get()},
                         {title.get(), scene.pictures.get()}};
  scene.expectRoundTrip(removal, [&] {
    EXPECT_EQ(removedOf(*removal), expected);
    EXPECT_EQ(scene.pictures->numMedias(), 0);
    EXPECT_EQ(scene.overlays->numMedias(), 0);
    EXPECT_EQ(scene.sounds->numMedias(), 0);
  });
  // The redo took the same media off again and reported them anew.
  EXPECT_EQ(removedOf(*removal), expected);
}

TEST_F(RemoveMediaRoadTest, RemovesFromTheTrackTheMediaLiesOnWhateverTheCreationTrack) {
  auto const lone = scene.placedBox(scene.pictures, 60, 10);
  // The command is given the overlays although the box lies on the pictures. The media's own
  // parent track decides where it is taken off and, on undo, where it goes back.
  auto const removal = RemoveMediaCmd<Media>::create(scene.overlays, lone);
  scene.expectRoundTrip(removal, [&] {
    EXPECT_EQ(removedOf(*removal), (Removed{{lone.get(), scene.pictures.get()}}));
    EXPECT_TRUE(lone->parentTrack().expired());
  });
  scene.project->undo();
  EXPECT_EQ(lone->parentTrack().lock(), scene.pictures);
  // The text still names the creation track, even after a run that used another one. The cast is
  // needed because the command holds a Media pointer, and the address of a TextBox need not equal
  // that of its Media base.
  EXPECT_EQ(writeXml(*removal),
            "<RemoveMediaCmd id=\"1\" track=\"" + Command::pointerText(scene.overlays.get()) +
                "\" mediaToRemove=\"" +
                Command::pointerText(static_cast<Media const*>(lone.get())) + "\" />\n");
}

TEST_F(RemoveMediaRoadTest, RefusalsLeaveTheProjectAsItWas) {
  scene.expectRefusal<OrvantaException>(RemoveMediaCmd<Media>::create(nullptr, title),
                                        "attempting to remove a media with a null track");
  // This box was never put on a track, so it has no parent to be taken from, even though the track
  // passed is a valid one.
  scene.expectRefusal<OrvantaException>(RemoveMediaCmd<Media>::create(scene.pictures, scene.box(5)),
                                        "attempting to remove with null parent");
  scene.expectRefusal<OrvantaException>(RemoveMediaCmd<Media>::create(scene.pictures, nullptr),
                                        "attempting to use a null media");
  std::shared_ptr<Command> const blank(
      RemoveMediaCmd<Media>::create(scene.pictures, title)->clone());
  // Track and media are both null here, yet the message is about the media: it is checked before
  // the track.
  scene.expectRefusal<OrvantaException>(blank, "attempting to use a null media");
}

TEST_F(RemoveMediaRoadTest, AnUndoRefusedAtAMediaWhosePlaceWasTakenChangesNothing) {
  auto const removal = RemoveMediaCmd<Media>::create(scene.pictures, title);
  ASSERT_TRUE(scene.project->execute(removal));
  // Lies at 20-25, within the 10-50 that the overlay left free. The places of the title and the
  // voice remain open, so only one of the three media collides.
  auto const intruder = scene.placedBox(scene.overlays, 20, 5);
  // Taken with the intruder in place, because the refused undo must lead back to this state, not
  // to the one before the removal.
  std::string const before = scene.document();

  EXPECT_EQ(exactRefusal<CollisionException>([&] {
              // The undo is called on the command itself and not through the project, so the claim
              // is taken here and lasts just for the call.
              ProjectWriter::Claim const writer;
              removal->unexecute(scene.project.get());
            }),
            "Collision exception.");
  EXPECT_EQ(scene.document(), before);
  // Voice and title had room to go back, but all three must be off: whatever the undo had already
  // put back is taken off again when one media collides.
  EXPECT_TRUE(voice->parentTrack().expired());
  EXPECT_TRUE(overlay->parentTrack().expired());
  EXPECT_TRUE(title->parentTrack().expired());
}

// A track taken off the timeline keeps its media, and the bin may lose their source meanwhile:
// nothing on the timeline shows it. Taking such a media off that track is undone all the same,
// since the undo gives back a media the project held, not a new one.
TEST(RemoveMediaOffTheTimeline, UndoPutsBackAMediaWhoseSourceWasUnloaded) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  CommandScene const& scene = files.scene;
  auto const clip = scene.project->loadSource("clip.avi");
  // A clone goes onto the track, so the media that the source hands out is not itself placed.
  std::shared_ptr<Media const> const picture = sharedClone(clip->mediaForTrackNumber(0));
  ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(scene.pictures, picture, 0)));
  ASSERT_TRUE(scene.project->execute(RemoveTrackCmd<Track>::create(scene.pictures)));
  ASSERT_TRUE(scene.project->execute(UnloadSourceCmd::create(clip)));
  ASSERT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{});

  // The track has left the timeline but is still the picture's parent, so the removal finds it in
  // the usual way.
  auto const removal = RemoveMediaCmd<Media>::create(scene.pictures, picture);
  scene.expectRoundTrip(removal, [&] { EXPECT_TRUE(picture->parentTrack().expired()); });
  scene.project->undo();
  EXPECT_EQ(picture->parentTrack().lock(), scene.pictures);
  // Only the media comes back; the undo does not load its source again.
  EXPECT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{});
}

}  // namespace
}  // namespace Orvanta
