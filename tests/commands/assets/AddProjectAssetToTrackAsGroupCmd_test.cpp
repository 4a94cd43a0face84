#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/AssetScene.h"
#include "support/media/NestedGroups.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::AssetScene;
using testing::NestedGroups;
using testing::nestedGroups;
using testing::trackSpans;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

// The tracks of a group's mixer, each as its spans, in order.
std::vector<std::string> groupTracks(Group const& group) {
  std::vector<std::string> tracks;
  Mixer const& mixer = *group.mixer();
  for (int index = 0; index < mixer.numTracks(); ++index) {
    tracks.push_back(trackSpans(*mixer.trackAtIndex(static_cast<unsigned int>(index))));
  }
  return tracks;
}

// One group track per asset track, the empty one included, each media at its start in the
// asset; the group lasts the asset's 1000 although its media end at 490.
TEST(AddProjectAssetToTrackAsGroupCmd, PlacesTheAssetAsOneGroupOfItsTracks) {
  AssetScene stage;
  auto const place =
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, stage.first, 20, stage.bin());
  std::shared_ptr<Group const> placed;
  stage.scene.expectRoundTrip(place, [&] {
    placed = place->group();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(trackSpans(*stage.first), "20-1020");
    EXPECT_EQ(groupTracks(*placed), (std::vector<std::string>{"0-300", "100-190", "400-490", ""}));
    EXPECT_EQ(stage.sources(), (Sources{stage.clip, stage.mute}));
  });
  EXPECT_EQ(place->group(), placed);
  EXPECT_EQ(groupTracks(*placed), (std::vector<std::string>{"0-300", "100-190", "400-490", ""}));
  stage.scene.project->undo();
  EXPECT_EQ(trackSpans(*stage.first), "");
  EXPECT_EQ(groupTracks(*placed), std::vector<std::string>{});
  EXPECT_EQ(stage.sources(), Sources{});
  EXPECT_EQ(writeXml(*place), "<AddProjectAssetToTrackAsGroupCmd id=\"1\"  />\n");
  EXPECT_EQ(place->description(), "");
}

// A range of the visual mixer alone gives an asset without named mixer.
TEST(AddProjectAssetToTrackAsGroupCmd, AnAssetWithoutNamedMixerGivesAGroupWithoutTracks) {
  AssetScene stage;
  stage.scene.placedBox(stage.scene.pictures, 0, 40);
  auto const pictures = ProjectAsset::create(stage.scene.project, stage.scene.project,
                                             stage.scene.project->timeline(),
                                             Range<OrvTime>(0, 100), {stage.scene.pictures}, {});
  auto const place =
      AddProjectAssetToTrackAsGroupCmd::create(pictures, stage.first, 0, stage.bin());
  stage.scene.expectRoundTrip(place, [&] {
    EXPECT_EQ(trackSpans(*stage.first), "0-100");
    EXPECT_EQ(groupTracks(*place->group()), std::vector<std::string>{});
  });
}

// The group made stays the command's, on no track.
TEST(AddProjectAssetToTrackAsGroupCmd, ARefusedGroupLeavesTheProjectAsItWas) {
  AssetScene stage;
  auto const visual =
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, stage.scene.pictures, 0, stage.bin());
  stage.scene.expectRefusal<TypeException>(visual, "can't add group media to visual tracks");
  ASSERT_NE(visual->group(), nullptr);
  EXPECT_TRUE(visual->group()->parentTrack().expired());
  stage.scene.placedBox(stage.first, 900, 200);
  stage.scene.expectRefusal<CollisionException>(
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, stage.first, 0, stage.bin()),
      "Collision exception.");
  EXPECT_EQ(stage.sources(), Sources{});
}

// The asset's group is a level of its own: on a track of the deepest group of a chain at the
// limit it is refused, the project as it was; one level higher it is placed.
TEST(AddProjectAssetToTrackAsGroupCmd, RefusesToNestTheGroupPastTheLimit) {
  AssetScene stage;
  auto const deepestTrack = [&](int levels, OrvTime at) {
    NestedGroups const chain = nestedGroups(stage.scene.project, levels);
    stage.scene.project->execute(AddMediaCmd::create(stage.first, chain.outermost, at));
    return chain.innermost->mixer()->newTrack<GenericTrack>(-1);
  };
  stage.scene.expectRefusal<OrvantaException>(
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, deepestTrack(kMaxGroupNesting, 2000), 0,
                                               stage.bin()),
      "groups nested too deeply");
  EXPECT_EQ(stage.sources(), Sources{});
  stage.scene.expectRoundTrip(AddProjectAssetToTrackAsGroupCmd::create(
      stage.asset, deepestTrack(kMaxGroupNesting - 1, 3000), 0, stage.bin()));
}

TEST(AddProjectAssetToTrackAsGroupCmd, ACloneCopiesTheFieldsAndSharesTheGroupAndHistory) {
  AssetScene stage;
  auto const place =
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, stage.first, 20, stage.bin());
  ASSERT_TRUE(stage.scene.project->execute(place));
  std::unique_ptr<AddProjectAssetToTrackAsGroupCmd> const copy(place->clone());
  EXPECT_EQ(copy->projectAsset(), stage.asset);
  EXPECT_EQ(copy->track(), stage.first);
  EXPECT_EQ(copy->time(), 20);
  EXPECT_EQ(copy->sourceBin(), stage.bin());
  EXPECT_EQ(copy->group(), place->group());
  EXPECT_EQ(copy->numUndoCommands(), place->numUndoCommands());
}

}  // namespace
}  // namespace Orvanta
