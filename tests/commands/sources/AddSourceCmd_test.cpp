/*
 * Runs AddSourceCmd against a scripted project to pin how a source's picture and sound are copied
 * onto project tracks. A test creates the command from a source, a time and a range, maps tracks
 * of the source's own timeline to tracks of the scene, and only then executes it. The mapped media
 * are placed by two sub-commands, and a link between picture and sound follows when both were
 * placed. The remaining tests cover the written XML, cloning, refusals, and the rollback when a
 * later step collides.
 */
#include "orvanta/commands/sources/AddSourceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/structure/AddTimelinesTracksCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::SourceCommandScene;
using testing::writeXml;

// The picture and the sound track of a source's own timeline.
std::shared_ptr<AbstractVisualTrack const> pictureTrackOf(Source const& source) {
  return source.timeline()->visualMixer()->trackAtIndex(0);
}
std::shared_ptr<AudioTrack const> soundTrackOf(Source const& source) {
  return source.timeline()->audioMixer()->trackAtIndex(0);
}

// The start of each media on `track` and the media, in order.
std::vector<std::pair<OrvTime, Media const*>> placedOn(Track const& track) {
  std::vector<std::pair<OrvTime, Media const*>> found;
  // Held in a local for the whole loop, since ranging over a dereferenced temporary would not keep
  // the returned pointer alive before C++23.
  auto const medias = track.allMedias();
  for (auto const& media : *medias) {
    // The raw pointer serves for identity: two results are equal only if the starts match and the
    // media are the same objects, so an equal-looking copy would not pass.
    found.emplace_back(media->trackRange().start, media.get());
  }
  return found;
}

// The first media on `track`.
std::shared_ptr<Media const> firstMediaOn(Track const& track) {
  // The track must hold at least one media, as front() has no answer for an empty list.
  return track.allMedias()->front();
}

// Members are built in the order they are declared, so `files` has to stay above `clip`, which is
// loaded from its project.
class AddSourceCmdTest : public ::testing::Test {
 protected:
  SourceCommandScene files;
  std::shared_ptr<Source const> clip = files.scene.project->loadSource("clip.avi");
};

TEST_F(AddSourceCmdTest, PlacesPictureAndSoundAtTheTimeAndLinksTheSoundToThePicture) {
  auto const place = AddSourceCmd::create(clip, 1000, Range<OrvTime>(0, 300));
  place->addTrackMap(pictureTrackOf(*clip), files.scene.overlays);
  place->addTrackMap(soundTrackOf(*clip), files.scene.sounds);
  std::vector<std::pair<OrvTime, Media const*>> pictures;
  std::vector<std::pair<OrvTime, Media const*>> sounds;
  // The results are captured by reference so that they outlive the callback and can be compared
  // with the tracks once the round trip is over.
  files.scene.expectRoundTrip(place, [&] {
    pictures = placedOn(*files.scene.overlays);
    sounds = placedOn(*files.scene.sounds);
    auto const picture = firstMediaOn(*files.scene.overlays);
    auto const sound = firstMediaOn(*files.scene.sounds);
    EXPECT_TRUE(picture->isLinked(sound));
    EXPECT_TRUE(sound->isLinked(picture));
  });
  // These asserts end the test on a wrong count, which keeps the [0] lookups below in range.
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(pictures[0].first, 1000);
  EXPECT_EQ(sounds[0].first, 1000);
  // Redo put back the very same copies.
  EXPECT_EQ(placedOn(*files.scene.overlays), pictures);
  EXPECT_EQ(placedOn(*files.scene.sounds), sounds);
  // The two placements, then one link.
  EXPECT_EQ(place->numUndoCommands(), 3u);
}

TEST_F(AddSourceCmdTest, OneMappedMediaIsPlacedUnlinked) {
  auto const place = AddSourceCmd::create(clip, 0, Range<OrvTime>(0, 300));
  place->addTrackMap(soundTrackOf(*clip), files.scene.sounds);
  files.scene.expectRoundTrip(place, [&] {
    auto const placed = placedOn(*files.scene.sounds);
    // Inside the lambda a failed assert leaves only the lambda, which is enough to guard
    // placed[0].
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 0);
  });
  // Both placement sub-commands are recorded although only the sound has a map. With no picture
  // placed there is no pair to link, so the count is 2 and not 3.
  EXPECT_EQ(place->numUndoCommands(), 2u);
}

TEST_F(AddSourceCmdTest, WithoutMapsPlacesNothingAndWritesBothSubCommands) {
  auto const place = AddSourceCmd::create(clip, 30, Range<OrvTime>(0, 300));
  // The address differs from run to run, so its text is taken from the command and spliced into
  // the expected XML.
  std::string const timeline = Command::pointerText(place->clipTimeline().get());
  EXPECT_EQ(place->clipTimeline(), clip->timeline());
  files.scene.expectRoundTrip(place);
  EXPECT_EQ(files.scene.pictures->numMedias(), 0);
  // The ids follow the order of writing: 1 for the command itself, 2 and 3 for the placements.
  // Both placements repeat the command's time and timeline, and their TrackMaps stay empty because
  // nothing was mapped.
  EXPECT_EQ(writeXml(*place), "<AddSourceCmd id=\"1\" time=\"30\" timeline=\"" + timeline +
                                  "\" >\n"
                                  " <AddTimelinesTracksCmd id=\"2\" time=\"30\" clip=\"" +
                                  timeline +
                                  "\" >\n"
                                  "  <TrackMaps>\n"
                                  "  </TrackMaps>\n"
                                  " </AddTimelinesTracksCmd>\n"
                                  " <AddTimelinesTracksCmd id=\"3\" time=\"30\" clip=\"" +
                                  timeline +
                                  "\" >\n"
                                  "  <TrackMaps>\n"
                                  "  </TrackMaps>\n"
                                  " </AddTimelinesTracksCmd>\n"
                                  "</AddSourceCmd>\n");
  EXPECT_EQ(place->description(), "");
}

TEST_F(AddSourceCmdTest, ACloneHasTheTimelineAndTimeButNoMapsAndNoHistory) {
  auto const place = AddSourceCmd::create(clip, 30, Range<OrvTime>(0, 300));
  place->addTrackMap(pictureTrackOf(*clip), files.scene.pictures);
  ASSERT_TRUE(files.scene.project->execute(place));
  // The original has a map and has been executed by now, so the checks below show that neither is
  // carried over. A clone needs its own addTrackMap calls before it can place anything.
  std::shared_ptr<AddSourceCmd> const copy(place->clone());
  EXPECT_EQ(copy->clipTimeline(), place->clipTimeline());
  EXPECT_EQ(copy->time(), 30);
  EXPECT_FALSE(copy->hasMapping(pictureTrackOf(*clip)));
  EXPECT_EQ(copy->numUndoCommands(), 0u);
}

TEST_F(AddSourceCmdTest, RefusesASourceOutsideTheBinAndAnEmptySource) {
  ProjectWriter::Claim const writer;
  auto const mute = files.scene.project->loadSource("mute.avi");
  // The local pointer keeps the source alive after it leaves the bin, so its timeline can still be
  // mapped. Creating the command therefore works, and the refusal comes when it is run.
  files.scene.project->unloadSource(mute);
  auto const place = AddSourceCmd::create(mute, 0, Range<OrvTime>(0, 90));
  place->addTrackMap(pictureTrackOf(*mute), files.scene.pictures);
  files.scene.expectRefusal<OrvantaException>(
      place, "attempting to add a media whose source doesn't belong to the project");
  // A null source is refused by create() itself, so there is no command to hand to expectRefusal
  // and the call is wrapped in a lambda instead.
  EXPECT_EQ(exactRefusal<OrvantaException>(
                [] { AddSourceCmd::create(nullptr, 0, Range<OrvTime>(0, 90)); }),
            "attempting to use a null source");
}

// The sound collides after the picture was placed: the picture is taken off again.
TEST_F(AddSourceCmdTest, ACollisionOfTheSoundLeavesTheProjectAsItWas) {
  // A range of 300 placed at 1000 reaches 1300, so the sound already at 1100 is in the way.
  files.scene.placedSound(files.scene.sounds, 1100, 50);
  auto const place = AddSourceCmd::create(clip, 1000, Range<OrvTime>(0, 300));
  place->addTrackMap(pictureTrackOf(*clip), files.scene.overlays);
  place->addTrackMap(soundTrackOf(*clip), files.scene.sounds);
  // Taken after the blocking sound is placed, so that the state to return to includes it.
  std::string const before = files.scene.document();
  std::size_t const undone = files.scene.undoCount();
  EXPECT_THROW(files.scene.project->execute(place), CollisionException);
  EXPECT_EQ(files.scene.document(), before);
  // A command that throws must not enter the undo history.
  EXPECT_EQ(files.scene.undoCount(), undone);
  EXPECT_EQ(files.scene.overlays->numMedias(), 0);
}

}  // namespace
}  // namespace Orvanta
