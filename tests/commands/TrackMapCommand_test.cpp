/*
 * Checks the placing of a clip timeline's media on a project's tracks. Each map pairs a clip track
 * with a destination, and a run puts a copy of each media there at its start plus the time offset.
 * A visual and an audio sub-command do the work, the visual one first, and each holds the media it
 * created. When one copy is refused, those already placed are taken back.
 */
#include "orvanta/commands/TrackMapCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/structure/AddTimelinesTracksCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/AudioMedia.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/TrackMapPlacement.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::TrackMapPlacement;
using testing::writeXml;

std::string trackText(Track const* track) {
  return Command::pointerText(track);
}

// The command scene and a clip timeline of the same project: a visual track holding boxes at
// 0, 100 and 250 (each 50 long) and an audio track holding a sound at 20.
class TrackMapCommandTest : public ::testing::Test {
 protected:
  // The clip already exists here through its member initialiser; each mixer has to be made before
  // the track that goes on it.
  TrackMapCommandTest() {
    clip->newVisualMixer(640, 480);
    clip->newAudioMixer(44100, 16, 2);
    clipPictures = clip->newVisualTrack(clip->visualMixer(), -1);
    clipSounds = clip->newAudioTrack(clip->audioMixer(), -1);
    for (OrvTime start : {0, 100, 250}) {
      clipPictures->addMedia(scene.box(50), start);
    }
    clipSounds->addMedia(AudioTransition::create(30, scene.project), 20);
  }

  // The start and the address of each media on `track`, in order.
  static std::vector<std::pair<OrvTime, Media const*>> placed(Track const& track) {
    // The address goes with the start so that a comparison tells the same media from another one
    // at the same place.
    std::vector<std::pair<OrvTime, Media const*>> found;
    auto const medias = track.allMedias();
    for (auto const& media : *medias) {
      found.emplace_back(media->trackRange().start, media.get());
    }
    return found;
  }

  CommandScene scene;
  // Declared after the scene, whose project it needs.
  std::shared_ptr<Timeline> clip = Timeline::create(scene.project);
  std::shared_ptr<VisualTrack> clipPictures;
  std::shared_ptr<AudioTrack> clipSounds;
};

TEST_F(TrackMapCommandTest, PlacesCopiesAcrossMixersAtTheTimeOffsetAndKeepsThemAcrossUndo) {
  auto const placement = TrackMapPlacement::create(clip, 1000);
  placement->addTrackMap(clipPictures, scene.overlays);
  placement->addTrackMap(clipSounds, scene.sounds);
  EXPECT_TRUE(placement->hasMapping(std::shared_ptr<AudioTrack const>(clipSounds)));

  // Lives outside the check so that the addresses can be compared again after the round trip.
  std::vector<std::pair<OrvTime, Media const*>> first;
  scene.expectRoundTrip(placement, [&] {
    auto const& copies = placement->visualTracksCmd()->createdMedia();
    ASSERT_EQ(copies.size(), 3u);
    // The starts 0, 100 and 250 move by 1000; the created media are listed in track order.
    first = {{1000, copies[0].get()}, {1100, copies[1].get()}, {1250, copies[2].get()}};
    EXPECT_EQ(placed(*scene.overlays), first);
    auto const& sounds = placement->audioTracksCmd()->createdMedia();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(placed(*scene.sounds),
              (std::vector<std::pair<OrvTime, Media const*>>{{1020, sounds[0].get()}}));
    // The clip keeps its three boxes, since they are copied and not moved.
    EXPECT_EQ(clipPictures->numMedias(), 3);
  });
  EXPECT_EQ(placed(*scene.overlays), first);
  // Still three and not six: running again after the undo does not add to the list.
  EXPECT_EQ(placement->visualTracksCmd()->createdMedia().size(), 3u);
  // One entry for each sub-command, not one for each of the four media.
  EXPECT_EQ(placement->numUndoCommands(), 2u);
}

TEST_F(TrackMapCommandTest, CopiesAClipTrackOncePerMapInMapOrder) {
  auto const placement = TrackMapPlacement::create(clip, 0);
  placement->addTrackMap(clipPictures, scene.pictures);
  placement->addTrackMap(clipPictures, scene.overlays);
  // With two maps for one clip track, the lookup gives the destination added first.
  EXPECT_EQ(placement->mappedTrack(std::shared_ptr<AbstractVisualTrack const>(clipPictures)),
            scene.pictures);
  EXPECT_FALSE(placement->hasMapping(std::shared_ptr<AudioTrack const>(clipSounds)));
  EXPECT_EQ(placement->mappedTrack(std::shared_ptr<AudioTrack const>(clipSounds)), nullptr);

  scene.expectRoundTrip(placement, [&] {
    auto const& copies = placement->visualTracksCmd()->createdMedia();
    // Two maps of three boxes make six copies: 0 to 2 are on the pictures, 3 to 5 on the overlays.
    ASSERT_EQ(copies.size(), 6u);
    EXPECT_EQ(copies[0]->parentTrack().lock(), scene.pictures);
    EXPECT_EQ(copies[3]->parentTrack().lock(), scene.overlays);
    EXPECT_EQ(scene.sounds->numMedias(), 0);
  });
}

TEST_F(TrackMapCommandTest, ADestinationThatIsItsOwnClipTrackGetsOneCopyOfEachMedia) {
  auto const title = scene.placedBox(scene.pictures, 10, 40);
  // The project's own timeline serves as the clip, so source and destination are the same track.
  auto const placement = TrackMapPlacement::create(scene.project->timeline(), 1000);
  placement->addTrackMap(scene.pictures, scene.pictures);
  scene.expectRoundTrip(placement, [&] {
    // The copy at 1010 lands on the track being read, yet is not itself copied; otherwise one run
    // would go on feeding itself.
    ASSERT_EQ(placement->visualTracksCmd()->createdMedia().size(), 1u);
    EXPECT_EQ(
        placed(*scene.pictures),
        (std::vector<std::pair<OrvTime, Media const*>>{
            {10, title.get()}, {1010, placement->visualTracksCmd()->createdMedia()[0].get()}}));
  });
}

TEST_F(TrackMapCommandTest, WithoutMapsItChangesNothingAndWritesAnEmptyMapList) {
  // A null clip is accepted here, as there is no map that would need it.
  auto const placement = TrackMapPlacement::create(nullptr, 0);
  std::string const before = scene.document();
  scene.expectRoundTrip(placement);
  EXPECT_EQ(scene.document(), before);
  EXPECT_EQ(writeXml(*placement->visualTracksCmd()),
            "<AddTimelinesTracksCmd id=\"1\" time=\"0\" clip=\"0000000000000000\" >\n"
            " <TrackMaps>\n"
            " </TrackMaps>\n"
            "</AddTimelinesTracksCmd>\n");
}

TEST_F(TrackMapCommandTest, TheSubCommandWritesEachMapAndACloneCopiesThemWithAHistoryOfItsOwn) {
  auto const placement = TrackMapPlacement::create(clip, 1000);
  placement->addTrackMap(clipPictures, scene.pictures);
  placement->addTrackMap(clipPictures, scene.overlays);
  std::string const expected =
      "<AddTimelinesTracksCmd id=\"1\" time=\"1000\" clip=\"" + Command::pointerText(clip.get()) +
      "\" >\n"
      " <TrackMaps>\n"
      "  <Map clipTrack=\"" +
      trackText(clipPictures.get()) + "\" destTrack=\"" + trackText(scene.pictures.get()) +
      "\"/>\n" + "  <Map clipTrack=\"" + trackText(clipPictures.get()) + "\" destTrack=\"" +
      trackText(scene.overlays.get()) + "\"/>\n" + " </TrackMaps>\n" + "</AddTimelinesTracksCmd>\n";
  // Maps are written in the order they were added, with tracks and clip as addresses.
  EXPECT_EQ(writeXml(*placement->visualTracksCmd()), expected);
  EXPECT_EQ(placement->visualTracksCmd()->description(), "");

  // Run before cloning, so that the original has a history and created media that the clone could
  // have taken over.
  ASSERT_TRUE(scene.project->execute(placement));
  std::shared_ptr<AddTimelinesTracksCmd<AbstractVisualTrack>> const copy(
      placement->visualTracksCmd()->clone());
  EXPECT_EQ(writeXml(*copy), expected);
  EXPECT_EQ(copy->numUndoCommands(), 0u);
  EXPECT_TRUE(copy->createdMedia().empty());
  // One undo step for each copy placed, two maps times three boxes; cloning leaves them with the
  // original.
  EXPECT_EQ(placement->visualTracksCmd()->numUndoCommands(), 6u);
}

TEST_F(TrackMapCommandTest, RefusalsUndoTheCopiesAlreadyPlaced) {
  auto const placement = TrackMapPlacement::create(clip, 0);
  EXPECT_EQ(testing::exactRefusal<OrvantaException>(
                [&] { placement->addTrackMap(clipPictures, nullptr); }),
            "attempting to use a null track");
  EXPECT_EQ(testing::exactRefusal<OrvantaException>(
                [&] { placement->addTrackMap(nullptr, scene.sounds); }),
            "attempting to use a null track");
  // A null on either side is refused when the map is added, and no half of the pair stays behind.
  EXPECT_FALSE(placement->hasMapping(std::shared_ptr<AbstractVisualTrack const>(clipPictures)));
  EXPECT_TRUE(placement->visualTracksCmd()->trackMaps().empty());

  // Occupies 1100 to 1120. The copy at 1000 ends at 1050 and fits, but the one at 1100 collides,
  // so there is a placed copy to take back.
  scene.placedBox(scene.overlays, 1100, 20);
  auto const colliding = TrackMapPlacement::create(clip, 1000);
  colliding->addTrackMap(clipPictures, scene.overlays);
  scene.expectRefusal<CollisionException>(colliding, "Collision exception.");

  // The box at 0 fits (it ends at the largest time), the box at 100 does not; the visual maps
  // run first, so the sound is never placed.
  OrvTime const late = std::numeric_limits<OrvTime>::max() - 50;
  auto const overflowing = TrackMapPlacement::create(clip, late);
  // Added before the visual map on purpose: the order of the run depends on the kind of track, not
  // on the order of adding.
  overflowing->addTrackMap(clipSounds, scene.sounds);
  overflowing->addTrackMap(clipPictures, scene.pictures);
  scene.expectRefusal<ValueException<OrvTime>>(overflowing,
                                               "media start plus time offset is out of range");
  // Executed once more to read the value the exception carries, which is the start of the box in
  // the clip, 100, and not the sum that went out of range.
  try {
    scene.project->execute(overflowing);
  } catch (ValueException<OrvTime> const& refusal) {
    EXPECT_EQ(refusal.value(), 100);
  }
}

}  // namespace
}  // namespace Orvanta
