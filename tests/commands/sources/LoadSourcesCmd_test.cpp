/*
 * Tests LoadSourcesCmd, which loads a list of paths in order and collects those that fail instead
 * of stopping at them. Each path that loads leaves a sub-command for undo and redo, and the
 * command succeeds even if no path could be loaded.
 */
#include "orvanta/commands/sources/LoadSourcesCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/project/Source.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::SourceCommandScene;
using testing::writeXml;
using Paths = std::vector<std::string>;
using Sources = std::vector<std::shared_ptr<Source const>>;

// A path listed twice loads once; undo takes that source out once, and redo puts it back.
TEST(LoadSourcesCmd, LoadsEachPathInOrderAndKeepsTheFailures) {
  SourceCommandScene files;
  // Two paths name no scripted file and one is repeated, so five paths give two sources.
  auto const loads =
      LoadSourcesCmd::create(Paths{"clip.avi", "nowhere.avi", "mute.avi", "clip.avi", "gone.avi"});
  Sources loaded;
  files.scene.expectRoundTrip(loads, [&] {
    loaded = files.sources();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->mediaFileStats()->filename(), "clip.avi");
    EXPECT_EQ(loaded[1]->mediaFileStats()->filename(), "mute.avi");
  });
  EXPECT_EQ(loads->failedPaths(), (Paths{"nowhere.avi", "gone.avi"}));
  // Both clip.avi entries and mute.avi count, which makes 3. The repeat is recorded although it
  // adds no source, while the two failures leave no sub-command.
  EXPECT_EQ(loads->numUndoCommands(), 3u);
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{});
  files.scene.project->redo();
  EXPECT_EQ(files.sources(), loaded);
  // Redo must not append the failures a second time.
  EXPECT_EQ(loads->failedPaths(), (Paths{"nowhere.avi", "gone.avi"}));
}

TEST(LoadSourcesCmd, AnEmptyOrAllFailingListStillSucceedsAndIsRecorded) {
  SourceCommandScene files;
  std::size_t const before = files.scene.undoCount();
  ASSERT_TRUE(files.scene.project->execute(LoadSourcesCmd::create(Paths{})));
  auto const failing = LoadSourcesCmd::create(Paths{"x.avi", "y.avi"});
  ASSERT_TRUE(files.scene.project->execute(failing));
  EXPECT_EQ(failing->failedPaths(), (Paths{"x.avi", "y.avi"}));
  // Both commands enter the history, although neither changed the bin.
  EXPECT_EQ(files.scene.undoCount(), before + 2);
  EXPECT_EQ(files.sources(), Sources{});
}

TEST(LoadSourcesCmd, WritesNoSubCommandsAndACloneCopiesThePathsAndFailures) {
  SourceCommandScene files;
  auto const loads = LoadSourcesCmd::create(Paths{"clip.avi", "x.avi"});
  ASSERT_TRUE(files.scene.project->execute(loads));
  EXPECT_EQ(writeXml(*loads), "<LoadSourcesCmd id=\"1\"  />\n");
  EXPECT_EQ(loads->description(), "");
  std::unique_ptr<LoadSourcesCmd> const copy(loads->clone());
  // The failures are copied as a result, but the sub-commands that loaded clip.avi are not.
  EXPECT_EQ(copy->failedPaths(), Paths{"x.avi"});
  EXPECT_EQ(copy->numUndoCommands(), 0u);
}

}  // namespace
}  // namespace Orvanta
