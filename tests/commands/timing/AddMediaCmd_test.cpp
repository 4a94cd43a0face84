/*
 * Runs the command that puts one media on one track at a given time, and checks its written form,
 * its undo and its refusals. The fixture tests only create, clone and write commands, while the
 * road tests run them in a command scene, an undoable project with ready tracks. There a round
 * trip executes a command and leaves it done, so that later lines can undo it, and a refusal must
 * leave the project unchanged. The refusal cases go from a plain collision to media that hold
 * parts of another project deep inside.
 */
#include "orvanta/commands/timing/AddMediaCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/commands/timing/MoveCmd.h"
#include "orvanta/commands/timing/RemoveMediaCmd.h"
#include "orvanta/commands/timing/TrimEndCmd.h"
#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/TypeException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Caption.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/media/FakeClip.h"
#include "support/media/ScriptedStatsLoader.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::FakeClip;
using testing::FakeProject;
using testing::ScopedStatsLoaders;
using testing::ScriptedStatsLoader;
using testing::videoTrackStats;
using testing::writeXml;

class AddMediaCmdTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order of declaration, and the track and the
  // media are both made from this project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Track const> track = GenericTrack::create(project);
  std::shared_ptr<Media const> media = FakeClip::create(project);
};

TEST_F(AddMediaCmdTest, WritesTrackMediaAndTime) {
  // Creating the command checks nothing about the time: -5 is kept and written as given. The track
  // and the media are written as pointer text, so the expected string is built from the live
  // pointers.
  EXPECT_EQ(writeXml(*AddMediaCmd::create(track, media, -5)),
            "<AddMediaCmd id=\"1\" track=\"" + Command::pointerText(track.get()) + "\" media=\"" +
                Command::pointerText(media.get()) + "\" time=\"-5\" />\n");
  EXPECT_EQ(AddMediaCmd::create(track, media, 0)->description(), "");
  EXPECT_EQ(AddMediaCmd::create(track, media, 0)->media(), media);
}

// The shared pointer takes ownership of what clone() returns. Equal XML also covers the track and
// the time, which have no check of their own here.
TEST_F(AddMediaCmdTest, ACloneAddsTheSameMediaAndKeepsTheName) {
  std::shared_ptr<AddMediaCmd> const named = AddMediaCmd::create(track, media, 40);
  named->setName("drop");
  std::shared_ptr<AddMediaCmd> const copy(named->clone());
  EXPECT_EQ(copy->name(), "drop");
  EXPECT_EQ(copy->media(), media);
  EXPECT_EQ(writeXml(*copy), writeXml(*named));
}

TEST(AddMediaCmdRoad, PlacesTheMediaAndTakesItOffBackAtItsFormerStart) {
  CommandScene scene;
  // A box that lay at 7 on another track before: its track start stays 7 once taken off.
  auto const title = scene.placedBox(scene.overlays, 7, 40);
  // Removal makes the box parentless, as the add requires, but leaves its range at (7, 40). That
  // start differs from both 0 and the new time 30, so a wrong restore would show.
  scene.project->execute(RemoveMediaCmd<Media>::create(scene.overlays, title));
  ASSERT_EQ(title->trackRange(), Range<OrvTime>(7, 40));

  auto const add = AddMediaCmd::create(scene.pictures, title, 30);
  scene.expectRoundTrip(add, [&] {
    EXPECT_EQ(title->parentTrack().lock(), scene.pictures);
    EXPECT_EQ(title->trackRange(), Range<OrvTime>(30, 40));
  });

  // Undoes the add alone. The box must return to start 7, not keep 30, because the command has to
  // restore the start the media had before it ran.
  scene.project->undo();
  EXPECT_TRUE(title->parentTrack().expired());
  EXPECT_EQ(title->trackRange(), Range<OrvTime>(7, 40));
  EXPECT_EQ(scene.pictures->numMedias(), 0);
}

TEST(AddMediaCmdRoad, RefusesBeforeAnythingChanges) {
  CommandScene scene;
  auto const title = scene.placedBox(scene.pictures, 0, 40);
  auto const other = scene.box(10);

  // The placed box covers [0, 40), so a box of 10 at 39 overlaps it by the last unit, 39 to 40.
  scene.expectRefusal<CollisionException>(AddMediaCmd::create(scene.pictures, other, 39),
                                          "Collision exception.");
  // Time 50 is clear of the box that ends at 40, so the kind of media is the reason for the
  // refusal and not a collision.
  scene.expectRefusal<TypeException>(
      AddMediaCmd::create(scene.pictures, AudioTransition::create(10, scene.project), 50),
      "can't add audio transitions to visual tracks");
  scene.expectRefusal<TypeException>(AddMediaCmd::create(scene.sounds, other, 0),
                                     "Trying to add a TextBox to an AudioTrack");
  // This box still lies on the pictures track. A media must be taken off its track before it can
  // be added to another.
  scene.expectRefusal<ValueException<std::shared_ptr<Media>>>(
      AddMediaCmd::create(scene.overlays, title, 0),
      "trying to edit parented media like a parentless media");
  // create() accepts null pointers. It is evaluated as an argument, so an exception thrown there
  // would not reach the helper; the refusal has to come when the command is run.
  scene.expectRefusal<OrvantaException>(AddMediaCmd::create(nullptr, other, 0),
                                        "attempting to use a null track");
  scene.expectRefusal<OrvantaException>(AddMediaCmd::create(scene.pictures, nullptr, 0),
                                        "attempting to use a null media");
  EXPECT_TRUE(other->parentTrack().expired());
}

TEST(AddMediaCmdRoad, RefusesAGroupOntoATrackInsideIt) {
  CommandScene scene;
  auto const outer = Group::create(Range<OrvTime>(0, 100), scene.project);
  auto const own = outer->mixer()->newTrack<GenericTrack>(-1);
  auto const inner = Group::create(Range<OrvTime>(0, 100), scene.project);
  // Builds the nesting outer, own, inner, innermost, so that one track lies directly in the outer
  // group and the other lies one group deeper.
  scene.project->execute(AddMediaCmd::create(own, inner, 0));
  auto const innermost = inner->mixer()->newTrack<GenericTrack>(-1);
  std::string const group = writeXml(*outer);

  // Time 500 is far past the inner group, which ends at 100 on its track, so no collision can hide
  // the containment check. The deeper track shows that looking at the direct parent alone is not
  // enough.
  for (std::shared_ptr<GenericTrack> const& onto : {own, innermost}) {
    scene.expectRefusal<OrvantaException>(AddMediaCmd::create(onto, outer, 500),
                                          "a group cannot contain itself");
  }
  EXPECT_EQ(writeXml(*outer), group);
  EXPECT_TRUE(outer->parentTrack().expired());
}

TEST(AddMediaCmdRoad, PlacesMovesAndRemovesACaptionOnAGenericTrackOnly) {
  ProjectWriter::Claim const writer;
  CommandScene scene;
  auto const generic = scene.project->newTrack(scene.project->newMixer("captions"), -1);
  auto const line = Caption::create("Hello", CaptionData::Position{1}, 40, scene.project, false);

  scene.expectRefusal<TypeException>(AddMediaCmd::create(scene.pictures, line, 0),
                                     "can't add caption media to visual tracks");
  scene.expectRefusal<TypeException>(AddMediaCmd::create(scene.sounds, line, 0),
                                     "Trying to add a Caption to an AudioTrack");
  scene.expectRoundTrip(AddMediaCmd::create(generic, line, 10), [&] {
    EXPECT_EQ(line->parentTrack().lock(), generic);
    EXPECT_NE(scene.document().find("<Caption "), std::string::npos);
  });
  // The move takes an offset, not a new start: the caption lies at 10, and 10 + 25 gives 35 with
  // its length of 40 unchanged.
  scene.expectRoundTrip(MoveCmd::create(generic, line, 25),
                        [&] { EXPECT_EQ(line->trackRange(), Range<OrvTime>(35, 40)); });
  // Not beyond the length it was made with.
  scene.expectRefusal<ValueException<OrvTime>>(TrimEndCmd::create(generic, line, -1),
                                               "invalid media trim end offset");
  scene.expectRoundTrip(RemoveMediaCmd<Media>::create(generic, line),
                        [&] { EXPECT_TRUE(line->parentTrack().expired()); });
}

TEST(AddMediaCmdRoad, RefusesAMediaOrATrackOfAnotherProject) {
  CommandScene scene;
  CommandScene elsewhere;
  auto const theirs = elsewhere.box(10);
  auto const ours = scene.box(10);
  // The second project is recorded before the refusals, because a command run in one project must
  // not change the document or the undo history of the other.
  std::string const theirDocument = elsewhere.document();
  std::size_t const theirEntries = elsewhere.undoCount();

  scene.expectRefusal<OrvantaException>(AddMediaCmd::create(scene.pictures, theirs, 0),
                                        "media doesn't belong to project");
  scene.expectRefusal<OrvantaException>(AddMediaCmd::create(elsewhere.pictures, ours, 0),
                                        "track doesn't belong to project");
  EXPECT_EQ(elsewhere.document(), theirDocument);
  EXPECT_EQ(elsewhere.undoCount(), theirEntries);
  EXPECT_TRUE(theirs->parentTrack().expired());
  EXPECT_TRUE(ours->parentTrack().expired());
}

// A media of this project holding one of another project's, at any depth, is refused before
// anything changes, and this project's document is still written once the other is gone.
TEST(AddMediaCmdRoad, RefusesAMediaHoldingAnotherProjectsMedia) {
  ProjectWriter::Claim const writer;
  CommandScene scene;
  // Held by pointer so that the other scene can be destroyed before the test ends.
  auto elsewhere = std::make_unique<CommandScene>();
  auto const ours = scene.project;
  auto const theirs = elsewhere->project;
  // A group of ours whose own mixer's track holds `inside`.
  auto const holding = [&](std::shared_ptr<Media> const& inside) {
    // The media is added straight to the track, without a command, so the mixed group can be built
    // at all and the check under test first meets it in the add below.
    auto const group = Group::create(Range<OrvTime>(0, 100), ours);
    group->mixer()->newTrack<GenericTrack>(-1)->addMedia(inside, 0);
    return group;
  };
  auto const ofTheirHalves = [&] {
    // The unified media itself belongs to our project; its two halves, both 100 long, come from
    // the other one. Checking the outer media's project alone would therefore let it through.
    return std::make_shared<UnifiedMedia>(AudioTransition::create(100, theirs), elsewhere->box(100),
                                          ours, true);
  };
  auto const holdingTheirTrack = Group::create(Range<OrvTime>(0, 100), ours);
  // This track holds no media, so the refusal must come from the project of a nested track and not
  // just from the media on it.
  holdingTheirTrack->mixer()->addTrack(GenericTrack::create(theirs), -1);
  struct Case {
    char const* what;
    std::shared_ptr<Media> media;
  };
  Case const cases[] = {
      {"a group holding their box", holding(elsewhere->box(50))},
      {"a group holding their caption",
       holding(Caption::create("Theirs", CaptionData::Position{1}, 40, theirs, false))},
      {"a group holding their group", holding(Group::create(Range<OrvTime>(0, 50), theirs))},
      {"a group holding a group holding their box", holding(holding(elsewhere->box(50)))},
      {"a unified media of their halves", ofTheirHalves()},
      {"a group holding a unified media of their halves", holding(ofTheirHalves())},
      {"a group holding their track", holdingTheirTrack},
  };
  // Made before the document is recorded, so the new mixer and track are part of the text compared
  // after the refusals.
  auto const generic = ours->newTrack(ours->newMixer("groups"), -1);
  std::string const before = scene.document();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    scene.expectRefusal<OrvantaException>(AddMediaCmd::create(generic, c.media, 0),
                                          "media doesn't belong to project");
    EXPECT_TRUE(c.media->parentTrack().expired());
  }
  // The refused media are still alive in the cases at this point and still hold parts made through
  // the other scene. Writing our document must not depend on that scene.
  elsewhere.reset();
  EXPECT_EQ(scene.document(), before);
}

TEST(AddMediaCmdRoad, RefusesAMediaOfAnotherProjectsSource) {
  ProjectWriter::Claim const writer;
  ScriptedStatsLoader loader;
  ScopedStatsLoaders const loaders{&loader};
  loader.setFile("clip.avi", {Rect<int>(0, 0, 640, 480),
                              {videoTrackStats(Range<long long>(0, 100), UnsignedRational(30))}});
  CommandScene scene;
  // Both projects load the same file name, so their sources agree in path and differ only as
  // objects. A check by path would wrongly accept the foreign media.
  scene.project->loadSource("clip.avi");
  auto const elsewhere = InternalProject::create(UnsignedRational(30));
  auto const foreign = sharedClone(elsewhere->loadSource("clip.avi")->mediaForTrackNumber(0));

  // The refusal names the source, unlike the message for a media that itself belongs to another
  // project.
  scene.expectRefusal<OrvantaException>(
      AddMediaCmd::create(scene.pictures, foreign, 0),
      "attempting to add a media whose source doesn't belong to the project");
  EXPECT_TRUE(foreign->parentTrack().expired());
}

}  // namespace
}  // namespace Orvanta
