/*
 * Loads the sources of a project asset into a source bin through a command and checks the bin's
 * contents, the count of recorded sub-commands and the refusals. Each test builds an AssetScene;
 * most then create a command against its bin and hand it to expectRoundTrip, whose lambda states
 * what must hold while the command is done. The trip leaves the command done, so a test that wants
 * the earlier state calls undo once more. Refusals come at two moments: the asset's own bin is
 * refused at creation, a null reference only when the command is run.
 */
#include "orvanta/commands/assets/SyncProjectAssetSourceBinCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/assets/AddProjectAssetToTrackAsGroupCmd.h"
#include "orvanta/commands/assets/MapProjectAssetToTracksCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/history/Command.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/SourceBin.h"
#include "support/commands/AssetScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::AssetScene;
using testing::exactRefusal;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

TEST(SyncProjectAssetSourceBinCmd, LoadsTheAssetsSourcesAndUndoTakesThemOutAgain) {
  AssetScene stage;
  auto const sync = SyncProjectAssetSourceBinCmd::create(stage.asset, stage.bin());
  stage.scene.expectRoundTrip(sync, [&] {
    EXPECT_EQ(stage.sources(), (Sources{stage.clip, stage.mute}));
    // One sub-command is recorded for each source loaded, so clip and mute make 2.
    EXPECT_EQ(sync->numUndoCommands(), 2U);
  });
  // The trip ended with the command done, so it is this undo that empties the bin.
  stage.scene.project->undo();
  EXPECT_EQ(stage.sources(), Sources{});
  // The whole text is compared: with no attributes after the id, two blanks stand before the
  // closing slash.
  EXPECT_EQ(writeXml(*sync), "<SyncProjectAssetSourceBinCmd id=\"1\"  />\n");
  EXPECT_EQ(sync->description(), "");
}

// Only the very objects count: a source of the same file made anew is no reason to skip.
TEST(SyncProjectAssetSourceBinCmd, SkipsTheSourcesTheBinHoldsAsTheSameObjects) {
  // Declared before the scene, so it covers the direct loadSource calls and is released only after
  // the scene is gone.
  ProjectWriter::Claim const writer;
  AssetScene stage;
  stage.scene.project->loadSource(stage.mute);
  auto const reloaded = stage.scene.project->loadSource("clip.avi");
  // Were the two one object, the bin would already hold clip and the case would prove nothing
  // about identity.
  ASSERT_NE(reloaded, stage.clip);
  auto const sync = SyncProjectAssetSourceBinCmd::create(stage.asset, stage.bin());
  stage.scene.expectRoundTrip(sync, [&] {
    // What the bin held keeps its place and clip is appended, so the same file now stands in it
    // twice, as two objects.
    EXPECT_EQ(stage.sources(), (Sources{stage.mute, reloaded, stage.clip}));
    // Of the asset's two sources mute was there already: 2 - 1 = 1 load recorded.
    EXPECT_EQ(sync->numUndoCommands(), 1U);
  });
}

TEST(SyncProjectAssetSourceBinCmd, ABinHoldingEverySourceRecordsNothingButTheCommandIsKept) {
  ProjectWriter::Claim const writer;
  AssetScene stage;
  stage.scene.project->loadSource(stage.clip);
  stage.scene.project->loadSource(stage.mute);
  // Counted after the direct loads, so the difference checked below is the command's own entry
  // alone.
  std::size_t const undone = stage.scene.undoCount();
  auto const sync = SyncProjectAssetSourceBinCmd::create(stage.asset, stage.bin());
  stage.scene.expectRoundTrip(sync, [&] { EXPECT_EQ(sync->numUndoCommands(), 0U); });
  // A command with 0 sub-commands still takes one place in the history, and so one undo step.
  EXPECT_EQ(stage.scene.undoCount(), undone + 1);
  EXPECT_EQ(stage.sources(), (Sources{stage.clip, stage.mute}));
}

// Every asset command refuses the asset's own bin when it is made, and runs without an asset, a
// bin or (placing as a group) a track only to be refused before any change.
TEST(SyncProjectAssetSourceBinCmd, EveryAssetCommandRefusesTheAssetsOwnBinAndEmptyReferences) {
  AssetScene stage;
  auto const own = stage.asset->sourceBin();
  auto const bin = stage.bin();
  using Make = std::function<std::shared_ptr<Command>(std::shared_ptr<ProjectAsset const> const&,
                                                      std::shared_ptr<SourceBin const> const&)>;
  // Gives the three commands one signature, so a single loop can put each through the same
  // refusals; the name goes into the failure trace.
  struct Maker {
    char const* name;
    Make make;
  };
  std::vector<Maker> const commands{
      {"sync",
       [](auto const& asset, auto const& sourceBin) {
         return SyncProjectAssetSourceBinCmd::create(asset, sourceBin);
       }},
      {"map",
       [](auto const& asset, auto const& sourceBin) {
         return MapProjectAssetToTracksCmd::create(asset, 0, sourceBin);
       }},
      {"group",
       [&stage](auto const& asset, auto const& sourceBin) {
         // The track comes from the scene, held by reference; the scene is declared first and so
         // outlives these makers.
         return AddProjectAssetToTrackAsGroupCmd::create(asset, stage.first, 0, sourceBin);
       }},
  };
  // Each row empties just one of the two references, so the message can come only from that one.
  struct Refusal {
    char const* name;
    std::shared_ptr<ProjectAsset const> asset;
    std::shared_ptr<SourceBin const> sourceBin;
    char const* message;
  };
  std::vector<Refusal> const whenRun{
      {"no asset", nullptr, bin, "attempting to use a null project asset"},
      {"no bin", stage.asset, nullptr, "attempting to use a null source bin"},
  };
  for (Maker const& command : commands) {
    SCOPED_TRACE(command.name);
    // Here making the command is what throws, so no command exists to be run.
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { command.make(stage.asset, own); }),
              "The sourceBin parameter cannot be ProjectAsset's sourceBin");
    for (Refusal const& refusal : whenRun) {
      SCOPED_TRACE(refusal.name);
      // Here making the command must succeed with the null inside; the refusal is expected from
      // running it.
      stage.scene.expectRefusal<OrvantaException>(command.make(refusal.asset, refusal.sourceBin),
                                                  refusal.message);
    }
  }
  // Only the group command takes a track, so this case stands outside the shared table.
  stage.scene.expectRefusal<OrvantaException>(
      AddProjectAssetToTrackAsGroupCmd::create(stage.asset, nullptr, 0, bin),
      "attempting to use a null track");
  // After all the refusals the bin is still empty, so none of them loaded a source before giving
  // up.
  EXPECT_EQ(stage.sources(), Sources{});
}

TEST(SyncProjectAssetSourceBinCmd, ACloneSharesTheAssetTheBinAndTheHistory) {
  AssetScene stage;
  auto const sync = SyncProjectAssetSourceBinCmd::create(stage.asset, stage.bin());
  sync->setName("Bring sources");
  ASSERT_TRUE(stage.scene.project->execute(sync));
  std::unique_ptr<SyncProjectAssetSourceBinCmd> const copy(sync->clone());
  EXPECT_EQ(copy->projectAsset(), stage.asset);
  EXPECT_EQ(copy->sourceBin(), stage.bin());
  EXPECT_EQ(copy->name(), "Bring sources");
  // The copy was taken after the command ran, so it carries the two loads recorded by the
  // original.
  EXPECT_EQ(copy->numUndoCommands(), 2U);
}

}  // namespace
}  // namespace Orvanta
