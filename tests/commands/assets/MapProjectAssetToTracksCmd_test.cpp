#include "orvanta/commands/assets/MapProjectAssetToTracksCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "support/commands/AssetScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::AssetScene;
using testing::exactRefusal;
using testing::trackSpans;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

// A command of the stage's asset at `time` with `mappings` added in order.
std::shared_ptr<MapProjectAssetToTracksCmd> assetMapping(
    AssetScene const& stage, OrvTime time,
    std::vector<std::pair<int, std::shared_ptr<Track const>>> const& mappings) {
  auto const map = MapProjectAssetToTracksCmd::create(stage.asset, time, stage.bin());
  for (auto const& each : mappings) {
    map->addTrackMapping(each);
  }
  return map;
}

// A media at s on a mapped asset track lands at s + time; unmapped asset tracks stay out.
TEST(MapProjectAssetToTracksCmd, PlacesCopiesOfTheMappedTracksShiftedByTheTime) {
  AssetScene stage;
  auto const map = assetMapping(stage, 50, {{2, stage.second}, {0, stage.first}});
  stage.scene.expectRoundTrip(map, [&] {
    EXPECT_EQ(trackSpans(*stage.first), "50-350");
    EXPECT_EQ(trackSpans(*stage.second), "450-540");
    EXPECT_EQ(stage.sources(), (Sources{stage.clip, stage.mute}));
  });
  stage.scene.project->undo();
  EXPECT_EQ(trackSpans(*stage.first), "");
  EXPECT_EQ(stage.sources(), Sources{});
  EXPECT_EQ(writeXml(*map), "<MapProjectAssetToTracksCmd id=\"1\"  />\n");
  EXPECT_EQ(map->description(), "");
}

// An asset whose copy would bring in another project's media, inside a group, places nothing.
TEST(MapProjectAssetToTracksCmd, RefusesAnAssetHoldingAnotherProjectsMedia) {
  AssetScene stage;
  testing::CommandScene const elsewhere;
  auto const holding = Group::create(Range<OrvTime>(0, 100), stage.scene.project);
  holding->mixer()->newTrack<GenericTrack>(-1)->addMedia(elsewhere.box(50), 0);
  // A host that changes the asset it made: its empty track takes the group.
  std::const_pointer_cast<Track>(stage.asset->timeline()->greatestNamedMixer()->trackAtIndex(3))
      ->addMedia(holding, 600);
  stage.scene.expectRefusal<OrvantaException>(assetMapping(stage, 50, {{3, stage.second}}),
                                              "media doesn't belong to project");
}

TEST(MapProjectAssetToTracksCmd, WithoutMappingsOnlyTheSourcesAreLoaded) {
  AssetScene stage;
  stage.scene.expectRoundTrip(assetMapping(stage, 50, {}), [&] {
    EXPECT_EQ(stage.sources(), (Sources{stage.clip, stage.mute}));
    EXPECT_EQ(trackSpans(*stage.first), "");
  });
}

// A mapping added later takes no part in a redo.
TEST(MapProjectAssetToTracksCmd, APositionMappedTwiceKeepsItsFirstDestination) {
  AssetScene stage;
  auto const map = assetMapping(stage, 0, {{0, stage.first}, {0, stage.second}});
  EXPECT_EQ(
      map->trackMapping(),
      (MapProjectAssetToTracksCmd::TrackMapping{{0, std::shared_ptr<Track const>(stage.first)}}));
  ASSERT_TRUE(stage.scene.project->execute(map));
  map->addTrackMapping({1, stage.second});
  stage.scene.project->undo();
  stage.scene.project->redo();
  EXPECT_EQ(trackSpans(*stage.first), "0-300");
  EXPECT_EQ(trackSpans(*stage.second), "");
}

TEST(MapProjectAssetToTracksCmd, TwoPositionsMayShareADestination) {
  AssetScene stage;
  stage.scene.expectRoundTrip(assetMapping(stage, 0, {{0, stage.first}, {2, stage.first}}),
                              [&] { EXPECT_EQ(trackSpans(*stage.first), "0-300 400-490"); });
}

// Each refusal comes after the sources were loaded and, but for the negative position, a copy
// placed: the project takes them back before the exception reaches the caller.
TEST(MapProjectAssetToTracksCmd, ARefusedMappingLeavesTheProjectAsItWas) {
  AssetScene stage;
  stage.scene.expectRefusal<OrvantaException>(
      assetMapping(stage, 0, {{0, stage.first}, {4, stage.second}}),
      "No track exists for track index");
  stage.scene.expectRefusal<IndexException>(assetMapping(stage, 0, {{-1, stage.first}}),
                                            "Invalid index:-1");
  stage.scene.expectRefusal<CollisionException>(
      assetMapping(stage, 0, {{0, stage.first}, {1, stage.first}}), "Collision exception.");
  EXPECT_EQ(stage.sources(), Sources{});
}

// An asset whose timeline has no named mixer has no track to map.
TEST(MapProjectAssetToTracksCmd, AnAssetWithoutNamedMixerHasNoTrackForAnyPosition) {
  AssetScene stage;
  auto const empty = ProjectAsset::create(stage.scene.project, stage.scene.project);
  auto const map = MapProjectAssetToTracksCmd::create(empty, 0, stage.bin());
  map->addTrackMapping({0, stage.first});
  stage.scene.expectRefusal<OrvantaException>(map, "No track exists for track index");
}

TEST(MapProjectAssetToTracksCmd, AnEmptyDestinationIsNotMapped) {
  AssetScene stage;
  auto const map = assetMapping(stage, 0, {});
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              map->addTrackMapping({0, nullptr});
            }),
            "attempting to use a null track");
  EXPECT_TRUE(map->trackMapping().empty());
}

TEST(MapProjectAssetToTracksCmd, ACloneCopiesTheFieldsAndSharesTheHistory) {
  AssetScene stage;
  auto const map = assetMapping(stage, 50, {{0, stage.first}});
  map->setName("Place");
  ASSERT_TRUE(stage.scene.project->execute(map));
  std::unique_ptr<MapProjectAssetToTracksCmd> const copy(map->clone());
  EXPECT_EQ(copy->projectAsset(), stage.asset);
  EXPECT_EQ(copy->time(), 50);
  EXPECT_EQ(copy->sourceBin(), stage.bin());
  EXPECT_EQ(copy->trackMapping(), map->trackMapping());
  EXPECT_EQ(copy->name(), "Place");
  EXPECT_EQ(copy->numUndoCommands(), 2U);
}

}  // namespace
}  // namespace Orvanta
