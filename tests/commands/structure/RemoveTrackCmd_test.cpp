/*
 * These tests remove a track from a mixer through the project's command history, then undo and
 * check that the same track object returns to the same position. A table of cases pairs ways to
 * build a mixer of three tracks with ways to create the removal, so one parameterized test covers
 * visual, audio and generic mixers. The remaining tests look at what the command records and
 * writes as XML, at removal from a mixer that has already left the timeline, and at refusals.
 * Lists of raw track pointers serve as snapshots, so the order checks compare identity and not
 * content.
 */
#include "orvanta/commands/structure/RemoveTrackCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "orvanta/commands/structure/RemoveMixerCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

// The pointers don't own the tracks. A snapshot stays usable only while something else, such as a
// mixer, a command or a local shared pointer, keeps the tracks alive.
std::vector<Track const*> trackList(Mixer const& mixer) {
  std::vector<Track const*> tracks;
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    tracks.push_back((*track).get());
  }
  return tracks;
}

// A mixer of the scene with three tracks, each holding a media, and a removal of one of them.
struct RemovalCase {
  // It becomes the suffix of the test name, so it must be unique in the table and limited to
  // characters googletest accepts there.
  char const* name;
  // Brings the mixer to three tracks and answers it.
  std::function<std::shared_ptr<Mixer>(CommandScene const&)> mixer;
  // It takes the base pointer whatever the mixer holds. A case that needs a narrower command type
  // casts inside its own lambda.
  std::function<std::shared_ptr<Command>(std::shared_ptr<Track> const&)> make;

  // googletest finds this by argument-dependent lookup and prints the name for a failing case
  // instead of the bytes of the struct.
  friend void PrintTo(RemovalCase const& removal, std::ostream* out) { *out << removal.name; }
};

// One added track is enough, because the scene's visual mixer already has two. The test asserts
// the total of three, so a change to the scene shows up there first.
std::shared_ptr<Mixer> visualMixerOfThree(CommandScene const& scene) {
  ProjectWriter::Claim const writer;
  scene.project->newImageTrack(1);
  return scene.project->timeline()->visualMixer();
}

// The scene's audio mixer starts with one track. One more goes to the end with -1 and another to
// the front with 0.
std::shared_ptr<Mixer> audioMixerOfThree(CommandScene const& scene) {
  ProjectWriter::Claim const writer;
  scene.project->newAudioTrack(-1);
  scene.project->newAudioTrack(0);
  return scene.project->timeline()->audioMixer();
}

// A newly made mixer is empty, so all three tracks are added here, each at the end.
std::shared_ptr<Mixer> namedMixerOfThree(CommandScene const& scene) {
  ProjectWriter::Claim const writer;
  std::shared_ptr<Mixer> mixer = scene.project->newMixer("main");
  for (int track = 0; track < 3; ++track) {
    scene.project->newTrack(mixer, -1);
  }
  return mixer;
}

// The table is built on the first call and lives until the program ends, so returning a reference
// is fine even while the suite is being instantiated.
std::vector<RemovalCase> const& removalCases() {
  static std::vector<RemovalCase> const cases{
      {"AnyVisual", visualMixerOfThree,
       [](std::shared_ptr<Track> const& track) { return RemoveTrackCmd<Track>::create(track); }},
      {"AbstractVisual", visualMixerOfThree,
       [](std::shared_ptr<Track> const& track) {
         // The cast gives null if the mixer holds a track of another kind, and the command would
         // then be refused instead of removing anything.
         return RemoveTrackCmd<AbstractVisualTrack>::create(
             std::dynamic_pointer_cast<AbstractVisualTrack>(track));
       }},
      {"AnyAudio", audioMixerOfThree,
       [](std::shared_ptr<Track> const& track) { return RemoveTrackCmd<Track>::create(track); }},
      {"Audio", audioMixerOfThree,
       [](std::shared_ptr<Track> const& track) {
         return RemoveTrackCmd<AudioTrack>::create(std::dynamic_pointer_cast<AudioTrack>(track));
       }},
      {"AnyGeneric", namedMixerOfThree,
       [](std::shared_ptr<Track> const& track) { return RemoveTrackCmd<Track>::create(track); }},
  };
  return cases;
}

class RemoveTrackCmdTest : public ::testing::TestWithParam<RemovalCase> {};

// Each index gets a new scene, so no removal sees the effects of an earlier one. Index 0 makes two
// later tracks move up, 1 moves one and 2 moves none.
TEST_P(RemoveTrackCmdTest, RemovesAtEveryIndexRenumberingTheLaterTracksAndPutsTheTrackBack) {
  for (int const index : {0, 1, 2}) {
    SCOPED_TRACE("index " + std::to_string(index));
    CommandScene const scene;
    std::shared_ptr<Mixer> const mixer = GetParam().mixer(scene);
    std::shared_ptr<Track> const track = mixer->trackAtIndex(static_cast<unsigned>(index));
    // An audio track is given a sound and any other kind a box. The track therefore isn't empty
    // when it is removed.
    if (std::dynamic_pointer_cast<AudioTrack>(track) != nullptr) {
      scene.placedSound(track, 10, 40);
    } else {
      scene.placedBox(track, 10, 40);
    }
    std::vector<Track const*> const before = trackList(*mixer);
    ASSERT_EQ(before.size(), 3u);
    auto const command = GetParam().make(track);

    scene.expectRoundTrip(command, [&] {
      std::vector<Track const*> expected = before;
      // With tracks A, B, C and index 1 the mixer must hold A, C, in that order.
      expected.erase(expected.begin() + index);
      EXPECT_EQ(trackList(*mixer), expected);
      // The parent link is weak. It must be cleared on removal even though the mixer itself is
      // still alive.
      EXPECT_TRUE(track->parentMixer().expired());
    });
    // The round trip leaves the command executed, so this undo is what returns the track.
    scene.project->undo();
    EXPECT_EQ(trackList(*mixer), before);
    EXPECT_EQ(track->parentMixer().lock(), mixer);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RemoveTrackCmdTest, ::testing::ValuesIn(removalCases()),
                         [](::testing::TestParamInfo<RemovalCase> const& info) {
                           return std::string(info.param.name);
                         });

// Follows the removal record through its states: blank before execution, filled in afterwards, and
// blank again in a clone.
TEST(RemoveTrackRecordTest, RecordsTheMixerTrackAndPositionAndWritesThem) {
  CommandScene const scene;
  auto const command = RemoveTrackCmd<Track>::create(scene.overlays);
  // The address is taken through the base type, since a base subobject need not have the same
  // address as the whole object.
  std::string const track = Command::pointerText(static_cast<Track const*>(scene.overlays.get()));
  EXPECT_EQ(writeXml(*command), "<RemoveTrackCmd id=\"1\" track=\"" + track +
                                    "\" removedTrack=\"0000000000000000\" "
                                    "removedTrackIndex=\"0\" />\n");
  EXPECT_EQ(command->description(), "");
  ASSERT_TRUE(scene.project->execute(command));
  EXPECT_EQ(command->removed().mixer(), scene.project->timeline()->visualMixer());
  EXPECT_EQ(command->removed().track(), scene.overlays);
  // Overlays is the second track of the visual mixer, hence position 1 and not the 0 written
  // before execution.
  EXPECT_EQ(command->removed().index(), 1);
  EXPECT_EQ(writeXml(*command), "<RemoveTrackCmd id=\"1\" track=\"" + track + "\" removedTrack=\"" +
                                    track + "\" removedTrackIndex=\"1\" />\n");

  command->setName("drop");
  // The clone keeps the name and the track to remove, but not what the original removed, because
  // it has removed nothing itself.
  std::shared_ptr<RemoveTrackCmd<Track>> const copy(command->clone());
  EXPECT_EQ(copy->name(), "drop");
  EXPECT_EQ(copy->removed().track(), nullptr);
  EXPECT_EQ(writeXml(*copy), "<RemoveTrackCmd id=\"1\" track=\"" + track +
                                 "\" removedTrack=\"0000000000000000\" "
                                 "removedTrackIndex=\"0\" />\n");
}

// The image track goes in at 0, ahead of the scene's two visual tracks. Two tracks are left while
// it is out, and the undo must return it to 0.
TEST(RemoveTrackRecordTest, AnImageTrackLeavesAndReturnsThroughTheVisualMixer) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  auto const images = scene.project->newImageTrack(0);
  auto const command = RemoveTrackCmd<Track>::create(images);
  scene.expectRoundTrip(command, [&] {
    EXPECT_EQ(command->removed().track(), images);
    EXPECT_EQ(scene.project->visualMixer()->numTracks(), 2);
  });
  scene.project->undo();
  EXPECT_EQ(std::as_const(*scene.project->visualMixer()).trackAtIndex(0), images);
}

// The track still knows its mixer after the timeline has dropped it, so the removal takes the
// mixer from the track and not from the timeline.
TEST(RemoveTrackRecordTest, ATrackGoesBackIntoItsMixerAfterThatMixerLeftTheTimeline) {
  CommandScene const scene;
  scene.placedBox(scene.pictures, 10, 40);
  auto const mixer = scene.project->timeline()->visualMixer();
  std::string const before = scene.document();
  ASSERT_TRUE(scene.project->execute(RemoveMixerCmd<VisualMixer>::create()));
  auto const removal = RemoveTrackCmd<Track>::create(scene.pictures);
  ASSERT_TRUE(scene.project->execute(removal));
  EXPECT_EQ(removal->removed().mixer(), mixer);

  // Undo runs in reverse order: the track first rejoins the detached mixer, and only the second
  // undo puts that mixer back on the timeline. The document can match only after both.
  scene.project->undo();
  EXPECT_EQ(scene.pictures->parentMixer().lock(), mixer);
  scene.project->undo();
  EXPECT_EQ(scene.document(), before);
}

// Covers a null track, a track that was never put on a mixer, tried through two command types, and
// a track that sits on a mixer of a different project.
TEST(RemoveTrackRecordTest, RefusalsLeaveTheProjectAsItWas) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  scene.expectRefusal<OrvantaException>(RemoveTrackCmd<Track>::create(nullptr),
                                        "attempting to use a null track");
  scene.expectRefusal<OrvantaException>(
      RemoveTrackCmd<AbstractVisualTrack>::create(VisualTrack::create(scene.project)),
      "trying to remove a track not on mixer");
  scene.expectRefusal<OrvantaException>(
      RemoveTrackCmd<Track>::create(VisualTrack::create(scene.project)),
      "trying to remove a track not on mixer");
  auto const other = InternalProject::create(UnsignedRational(30, 1));
  other->newAudioMixer(44100, 16, 2);
  scene.expectRefusal<OrvantaException>(
      RemoveTrackCmd<AudioTrack>::create(other->newAudioTrack(-1)),
      "track doesn't belong to project");

  auto const command = RemoveTrackCmd<Track>::create(scene.pictures);
  std::string const before = scene.document();
  // This command was never executed, so its record holds no track. Undoing it must be refused and
  // must leave the document unchanged.
  EXPECT_EQ(testing::exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              command->unexecute(scene.project.get());
            }),
            "attempting to use a null track");
  EXPECT_EQ(scene.document(), before);
}

}  // namespace
}  // namespace Orvanta
