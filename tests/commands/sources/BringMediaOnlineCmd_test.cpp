/*
 * Checks that BringMediaOnlineCmd reads a source's file again and brings the source online, and
 * that undo drops it offline. The fixture scripts the file contents through a stats loader, loads
 * one source and attaches a counter to it, so tests can measure both file reads and notifications.
 * Changing or forgetting the scripted file makes the command fail, while a command whose project
 * is gone returns false without touching anything.
 */
#include "orvanta/commands/sources/BringMediaOnlineCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/project/Source.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/project/XmlWrite.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::writeXml;

class BringMediaOnlineCmdTest : public ::testing::Test {
 protected:
  // The file has to be scripted before loadSource asks for it. The project hands out const
  // sources, hence the cast to attach the counter.
  BringMediaOnlineCmdTest() {
    loader.setFile("clip.avi", clip());
    source = scene.project->loadSource("clip.avi");
    std::const_pointer_cast<Source>(source)->attach(&counter);
  }
  // Members are destroyed in reverse order, the counter first, so it is detached here while both
  // it and the source still exist.
  ~BringMediaOnlineCmdTest() override { std::const_pointer_cast<Source>(source)->detach(&counter); }

  static testing::ScriptedStatsLoader::File clip() {
    return {Rect<int>(0, 0, 640, 480),
            {testing::videoTrackStats(Range<long long>(0, 300), UnsignedRational(30))}};
  }

  testing::ScriptedStatsLoader loader;
  // Takes the loader's address, so it is declared after it and destroyed before it.
  testing::ScopedStatsLoaders loaders{&loader};
  CommandScene scene;
  std::shared_ptr<Source const> source;
  testing::UpdateCounter counter;
};

TEST_F(BringMediaOnlineCmdTest, ReadsTheFileAgainOnExecuteAndRedoAndDropsTheSourceOnUndo) {
  scene.project->dropSourceOffline(source);
  // Counted from here to leave out the read made by the fixture.
  int const loads = loader.loadCalls();
  auto const command = BringMediaOnlineCmd::create(scene.project, source);
  scene.expectRoundTrip(command, [&] { EXPECT_TRUE(source->isOnline()); });
  // One read for the execute and one for each redo within the round trip. The further undo and
  // redo below add exactly one more.
  EXPECT_EQ(loader.loadCalls(), loads + 3);
  scene.project->undo();
  EXPECT_FALSE(source->isOnline());
  scene.project->redo();
  EXPECT_TRUE(source->isOnline());
  EXPECT_EQ(loader.loadCalls(), loads + 4);
}

TEST_F(BringMediaOnlineCmdTest, ASourceAlreadyOnlineIsReadAgainAndTold) {
  int const loads = loader.loadCalls();
  int const told = counter.count();
  ASSERT_TRUE(scene.project->execute(BringMediaOnlineCmd::create(scene.project, source)));
  EXPECT_TRUE(source->isOnline());
  EXPECT_EQ(loader.loadCalls(), loads + 1);
  EXPECT_EQ(counter.count(), told + 1);
}

TEST_F(BringMediaOnlineCmdTest, AFileTheSourceCannotTakeIsRefusedAndTheSourceStaysOffline) {
  scene.project->dropSourceOffline(source);
  // The same name now holds a sound track only, while the source was loaded with a single video
  // track.
  loader.setFile("clip.avi",
                 {Rect<int>(0, 0, 640, 480),
                  {testing::audioTrackStats(Range<long long>(0, 48000), UnsignedRational(48000))}});
  scene.expectRefusal<OrvantaException>(BringMediaOnlineCmd::create(scene.project, source),
                                        "unable to bring source online.");
  EXPECT_FALSE(source->isOnline());
  // A file that cannot be read at all gives the same message as one that does not fit.
  loader.forget("clip.avi");
  scene.expectRefusal<OrvantaException>(BringMediaOnlineCmd::create(scene.project, source),
                                        "unable to bring source online.");
  // create() accepts a null source; the refusal comes when the command runs.
  scene.expectRefusal<OrvantaException>(BringMediaOnlineCmd::create(scene.project, nullptr),
                                        "attempting to use a null source");
}

TEST_F(BringMediaOnlineCmdTest, DoesNothingOnceItsProjectIsGone) {
  ProjectWriter::Claim const writer;
  auto gone = InternalProject::create(UnsignedRational(30, 1));
  auto const command = BringMediaOnlineCmd::create(gone, source);
  // The command must not keep its project alive: once this handle is reset, executing returns
  // false and records nothing.
  gone.reset();
  std::string const before = scene.document();
  std::size_t const recorded = scene.undoCount();
  EXPECT_FALSE(scene.project->execute(command));
  EXPECT_EQ(scene.undoCount(), recorded);
  EXPECT_EQ(scene.document(), before);
  EXPECT_FALSE(command->execute(nullptr));
  EXPECT_FALSE(command->unexecute(nullptr));
  EXPECT_FALSE(command->reexecute(nullptr));
}

TEST_F(BringMediaOnlineCmdTest, WritesNeitherProjectNorSourceAndACloneIsBlank) {
  ProjectWriter::Claim const writer;
  auto const command = BringMediaOnlineCmd::create(scene.project, source);
  command->setName("online");
  EXPECT_EQ(writeXml(*command), "<BringMediaOnlineCmd id=\"1\"  />\n");
  std::shared_ptr<BringMediaOnlineCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  // The original writes the same element, so the XML cannot tell the two apart; the empty name and
  // the refusal to run do.
  EXPECT_EQ(writeXml(*copy), "<BringMediaOnlineCmd id=\"1\"  />\n");
  int const loads = loader.loadCalls();
  // False rather than the null source exception, so the missing project is noticed before the
  // missing source.
  EXPECT_FALSE(scene.project->execute(copy));
  EXPECT_FALSE(copy->unexecute(nullptr));
  EXPECT_EQ(loader.loadCalls(), loads);
}

}  // namespace
}  // namespace Orvanta
