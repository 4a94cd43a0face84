#include "orvanta/commands/sources/UnloadSourceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/commands/sources/LoadSourceCmd.h"
#include "orvanta/commands/structure/NewMixerCmd.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/commands/structure/RemoveMixerCmd.h"
#include "orvanta/commands/structure/RemoveTrackCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/history/CommandHandler.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/model/Cloneable.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/HostCommands.h"
#include "support/commands/ScriptedCommand.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::puttingTrack;
using testing::registeringMixer;
using testing::ScriptedCommand;
using testing::SourceCommandScene;
using testing::takingOffMixer;
using testing::writeXml;
using Sources = std::vector<std::shared_ptr<Source const>>;

constexpr char kGuardRefusal[] =
    "attempting to add a media whose source doesn't belong to the project";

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

// What lay on a track or a mixer off the timeline when its source left the bin comes onto the
// timeline only with its source: a host's command putting the track into the visual mixer, or
// registering the mixer again, is refused as placing the media is, with the document and the
// history as they were; once the source is back, the same commands run and undo.
TEST(UnloadSourceCmd, LeavesNothingOfTheSourceToComeBackWithATrackOrAMixer) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  CommandScene const& scene = files.scene;
  ASSERT_TRUE(scene.project->execute(LoadSourceCmd::create("clip.avi")));
  std::shared_ptr<Source const> const clip = files.sources().at(0);
  auto const video = [&] { return sharedClone(clip->mediaForTrackNumber(0)); };
  auto const loose = VisualTrack::create(scene.project);
  loose->addMedia(video(), 0);
  // A named mixer whose track holds a copy, taken off by a host.
  ASSERT_TRUE(scene.project->execute(NewMixerCmd::create("main")));
  std::shared_ptr<Mixer> const mixer = scene.project->timeline()->mixer("main");
  auto const track = NewTrackCmd<Mixer, Track>::create(mixer, -1);
  ASSERT_TRUE(scene.project->execute(track));
  ASSERT_TRUE(scene.project->execute(AddMediaCmd::create(track->track(), video(), 0)));
  ASSERT_TRUE(scene.project->execute(takingOffMixer("main", mixer)));
  ASSERT_TRUE(scene.project->execute(UnloadSourceCmd::create(clip)));

  scene.expectRefusal<OrvantaException>(puttingTrack(scene.project->visualMixer(), loose),
                                        kGuardRefusal);
  scene.expectRefusal<OrvantaException>(registeringMixer("extra", mixer), kGuardRefusal);
  EXPECT_TRUE(loose->parentMixer().expired());
  EXPECT_EQ(scene.project->timeline()->mixer("extra"), nullptr);

  scene.project->undo();
  EXPECT_EQ(files.sources(), Sources{clip});
  scene.expectRoundTrip(puttingTrack(scene.project->visualMixer(), loose));
  scene.expectRoundTrip(registeringMixer("extra", mixer));
}

// A removal undone as the history runs it, after the unload that followed it is undone, puts the
// track or the visual mixer back with the copy of the source it holds. Its undo run out of turn
// while the source is out (by a host's command) puts it on the timeline like any other way, so
// the guard refuses it, with the document and the history as they were.
TEST(UnloadSourceCmd, LetsARemovalBeUndoneOnceTheSourceIsBack) {
  ProjectWriter::Claim const writer;
  SourceCommandScene files;
  CommandScene const& scene = files.scene;
  auto const clip = scene.project->loadSource("clip.avi");
  ASSERT_TRUE(scene.project->execute(
      AddMediaCmd::create(scene.pictures, sharedClone(clip->mediaForTrackNumber(0)), 0)));
  std::shared_ptr<Command> const removals[] = {RemoveTrackCmd<Track>::create(scene.pictures),
                                               RemoveMixerCmd<VisualMixer>::create()};
  for (std::shared_ptr<Command> const& removal : removals) {
    SCOPED_TRACE(writeXml(*removal));
    std::string const before = scene.document();
    ASSERT_TRUE(scene.project->execute(removal));
    ASSERT_TRUE(scene.project->execute(UnloadSourceCmd::create(clip)));
    std::string const unloaded = scene.document();
    scene.expectRefusal<OrvantaException>(
        ScriptedCommand::create([removal](CommandHandler* handler) ORVANTA_UNDER_WRITE_LOCK {
          return removal->unexecute(handler);
        }),
        kGuardRefusal);

    scene.project->undo();
    scene.project->undo();
    EXPECT_EQ(scene.document(), before);
    scene.project->redo();
    scene.project->redo();
    EXPECT_EQ(scene.document(), unloaded);
    scene.project->undo();
    scene.project->undo();
  }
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
