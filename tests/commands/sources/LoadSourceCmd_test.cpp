#include "orvanta/commands/sources/LoadSourceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::SourceCommandScene;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

TEST(LoadSourceCmd, LoadsByPathOnceAndUndoRedoTakeOutAndPutBackThatSource) {
  SourceCommandScene files;
  auto const load = LoadSourceCmd::create("clip.avi");
  files.scene.expectRoundTrip(load, [&] {
    ASSERT_NE(load->source(), nullptr);
    EXPECT_EQ(files.sources(), Sources{load->source()});
  });
  EXPECT_EQ(files.loader.loadCalls(), 1);
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{});
  files.scene.project->redo();
  EXPECT_EQ(files.sources(), Sources{load->source()});
  EXPECT_EQ(files.loader.loadCalls(), 1);
}

TEST(LoadSourceCmd, WritesItsEscapedPathAndTheSourceOnceKnown) {
  SourceCommandScene files;
  auto const load = LoadSourceCmd::create("a & b.avi");
  EXPECT_EQ(writeXml(*load),
            "<LoadSourceCmd id=\"1\"  >\n"
            " <Path>\n"
            "  a &amp; b.avi\n"
            " </Path>\n"
            " <Source>0000000000000000</Source>\n"
            "</LoadSourceCmd>\n");
  ASSERT_TRUE(files.scene.project->execute(load));
  EXPECT_EQ(writeXml(*load),
            "<LoadSourceCmd id=\"1\"  >\n"
            " <Path>\n"
            "  a &amp; b.avi\n"
            " </Path>\n"
            " <Source>" +
                Command::pointerText(load->source().get()) +
                "</Source>\n"
                "</LoadSourceCmd>\n");
  EXPECT_EQ(load->description(), "");
}

// Loading a file the bin already holds hands back the held source and adds nothing, so undo
// must not take out a source the command did not add, even one whose media are placed.
TEST(LoadSourceCmd, APathTheBinHoldsIsLeftInTheBinOnUndo) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const held = files.scene.project->loadSource("clip.avi");
  files.scene.project->execute(
      AddMediaCmd::create(files.scene.pictures, sharedClone(held->mediaForTrackNumber(0)), 0));
  auto const load = LoadSourceCmd::create("clip.avi");
  files.scene.expectRoundTrip(load, [&] { EXPECT_EQ(load->source(), held); });
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{held});
  files.scene.project->redo();
  EXPECT_EQ(files.sources(), Sources{held});
}

TEST(LoadSourceCmd, AFailedLoadKeepsOnlyThePathAndALaterExecuteTriesItAgain) {
  SourceCommandScene files;
  auto const load = LoadSourceCmd::create("later.avi");
  files.scene.expectRefusal<IOException>(
      load, "IOException: No appropriate stats loader for file: later.avi");
  EXPECT_EQ(load->source(), nullptr);
  files.loader.setFile("later.avi",
                       {Rect<int>(0, 0, 640, 480),
                        {testing::videoTrackStats(Range<long long>(0, 30), UnsignedRational(30))}});
  files.scene.expectRoundTrip(load, [&] { EXPECT_EQ(files.sources(), Sources{load->source()}); });
}

// A command made from a source appends it (a source the bin does not hold here: one unloaded
// before); its path line stays empty.
TEST(LoadSourceCmd, ASourceIsAppendedAndTakenOutAgain) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const mute = files.scene.project->loadSource("mute.avi");
  auto const clip = files.scene.project->loadSource("clip.avi");
  files.scene.project->unloadSource(mute);
  auto const load = LoadSourceCmd::create(mute);
  files.scene.expectRoundTrip(load, [&] { EXPECT_EQ(files.sources(), (Sources{clip, mute})); });
  EXPECT_EQ(writeXml(*load),
            "<LoadSourceCmd id=\"1\"  >\n"
            " <Path>\n"
            "  \n"
            " </Path>\n"
            " <Source>" +
                Command::pointerText(mute.get()) +
                "</Source>\n"
                "</LoadSourceCmd>\n");
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{clip});
}

// A source the bin holds already is appended a second time; undo takes out that entry, so the
// first keeps its place and the document is the one before.
TEST(LoadSourceCmd, UndoTakesOutTheEntryItAppendedOfASourceHeldBefore) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const clip = files.scene.project->loadSource("clip.avi");
  auto const mute = files.scene.project->loadSource("mute.avi");
  files.scene.expectRoundTrip(LoadSourceCmd::create(clip), [&] {
    EXPECT_EQ(files.sources(), (Sources{clip, mute, clip}));
  });
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), (Sources{clip, mute}));
}

// The second entry of a source whose media are placed can go again: the source stays in the bin
// through its first entry, so its placed media keep their source. Only a source's last entry
// waits for its media to leave the timeline.
TEST(LoadSourceCmd, UndoTakesOutASecondEntryOfASourceWhoseMediaArePlaced) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const clip = files.scene.project->loadSource("clip.avi");
  ASSERT_TRUE(files.scene.project->execute(
      AddMediaCmd::create(files.scene.pictures, sharedClone(clip->mediaForTrackNumber(0)), 0)));
  files.scene.expectRoundTrip(LoadSourceCmd::create(clip), [&] {
    EXPECT_EQ(files.sources(), (Sources{clip, clip}));
  });
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{clip});
  EXPECT_EQ(exactRefusal<ValueException<std::shared_ptr<Source const>>>([&] {
              ProjectWriter::Claim const writer;
              files.scene.project->withdrawSource(clip);
            }),
            "unable to remove a source that still has instances on the timeline.");
  EXPECT_EQ(files.sources(), Sources{clip});
}

TEST(LoadSourceCmd, ACloneIsBlank) {
  SourceCommandScene files;
  auto const load = LoadSourceCmd::create("clip.avi");
  load->setName("Import");
  ASSERT_TRUE(files.scene.project->execute(load));
  std::unique_ptr<LoadSourceCmd> const copy(load->clone());
  EXPECT_EQ(copy->source(), nullptr);
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy),
            "<LoadSourceCmd id=\"1\"  >\n"
            " <Path>\n"
            "  \n"
            " </Path>\n"
            " <Source>0000000000000000</Source>\n"
            "</LoadSourceCmd>\n");
}

}  // namespace
}  // namespace Orvanta
