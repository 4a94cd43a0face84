#include "orvanta/commands/sources/UnloadSourceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::SourceCommandScene;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

TEST(UnloadSourceCmd, TakesTheSourceOutAndUndoPutsItBack) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const clip = files.scene.project->loadSource("clip.avi");
  files.scene.expectRoundTrip(UnloadSourceCmd::create(clip),
                              [&] { EXPECT_EQ(files.sources(), Sources{}); });
}

// Undo puts the source back at its place in the bin's order, so the document is the one before;
// a source listed twice loses its first entry and gets it back.
TEST(UnloadSourceCmd, UndoPutsTheSourceBackWhereItWasInTheBin) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const clip = files.scene.project->loadSource("clip.avi");
  auto const mute = files.scene.project->loadSource("mute.avi");
  files.scene.expectRoundTrip(UnloadSourceCmd::create(clip),
                              [&] { EXPECT_EQ(files.sources(), Sources{mute}); });
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), (Sources{clip, mute}));

  files.scene.project->loadSource(clip);
  files.scene.expectRoundTrip(UnloadSourceCmd::create(clip), [&] {
    EXPECT_EQ(files.sources(), (Sources{mute, clip}));
  });
  files.scene.project->undo();
  EXPECT_EQ(files.sources(), (Sources{clip, mute, clip}));
}

TEST(UnloadSourceCmd, RefusesASourceWithPlacedMediaOrOneTheBinLacks) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const clip = files.scene.project->loadSource("clip.avi");
  files.scene.project->execute(
      AddMediaCmd::create(files.scene.pictures, sharedClone(clip->mediaForTrackNumber(0)), 0));
  files.scene.expectRefusal<ValueException<std::shared_ptr<Source const>>>(
      UnloadSourceCmd::create(clip),
      "unable to remove a source that still has instances on the timeline.");

  auto const mute = files.scene.project->loadSource("mute.avi");
  files.scene.project->unloadSource(mute);
  files.scene.expectRefusal<ValueException<std::shared_ptr<Source const>>>(
      UnloadSourceCmd::create(mute), "unable to remove clip");
}

TEST(UnloadSourceCmd, RefusesAnEmptySourceWhenRun) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  files.scene.project->loadSource("clip.avi");
  files.scene.expectRefusal<OrvantaException>(UnloadSourceCmd::create(nullptr),
                                              "attempting to use a null source");
}

TEST(UnloadSourceCmd, WritesTheEscapedFileNameAndTheSource) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  auto const source = files.scene.project->loadSource("a & b.avi");
  auto const unload = UnloadSourceCmd::create(source);
  EXPECT_EQ(writeXml(*unload),
            "<UnloadSourceCmd id=\"1\"  >\n"
            " <Path>\n"
            "  a &amp; b.avi\n"
            " </Path>\n"
            " <Source>" +
                Command::pointerText(source.get()) +
                "</Source>\n"
                "</UnloadSourceCmd>\n");
  std::unique_ptr<UnloadSourceCmd> const copy(unload->clone());
  EXPECT_EQ(copy->source(), nullptr);
  EXPECT_EQ(copy->description(), "");
}

}  // namespace
}  // namespace Orvanta
