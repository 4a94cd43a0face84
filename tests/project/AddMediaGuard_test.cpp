/*
 * Checks the guard that decides whether a media may enter a project by asking if the source behind
 * it sits in the project's source bin. Two projects load the same file name through one scripted
 * loader, so a media of the second looks alike yet comes from a different source object. Some
 * cases hand a bin and a media straight to a RealGuard; others go through the project's addMedia,
 * to show that a refusal leaves the track and the media unchanged. The last cases cover unloading
 * a source in use and two process-wide switches, whose state outlives a single test.
 */
#include "orvanta/project/AddMediaGuard.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/Media.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/FalseGuard.h"
#include "orvanta/project/InternalProject.h"
#include "orvanta/project/RealGuard.h"
#include "orvanta/project/ScopedFalseGuardUsesRealGuard.h"
#include "orvanta/project/Source.h"
#include "orvanta/project/SourceBin.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/Track.h"
#include "support/commands/ExactRefusal.h"
#include "support/media/FakeClip.h"
#include "support/media/KindedMedia.h"
#include "support/media/MediaKindDispatch.h"
#include "support/media/ScriptedStatsLoader.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeClip;
using testing::KindedTextBox;
using testing::ScopedStatsLoaders;
using testing::ScriptedStatsLoader;
using testing::videoTrackStats;

constexpr char kRefusal[] = "attempting to add a media whose source doesn't belong to the project";

// Two projects that have each loaded a file named "clip.avi", through a scripted loader, and a
// generic track in the first.
class AddMediaGuardTest : public ::testing::Test {
 protected:
  AddMediaGuardTest() {
    // The scripted file has one video track, so its media is reached by track number 0 below. Both
    // projects read this same script: what tells their sources apart is the object alone, not the
    // name or the contents.
    loader.setFile("clip.avi", {Rect<int>(0, 0, 640, 480),
                                {videoTrackStats(Range<long long>(0, 100), UnsignedRational(30))}});
    ownSource = project->loadSource("clip.avi");
    foreignSource = foreign->loadSource("clip.avi");
    // Made by calling the project directly as the handler, outside a command. Index -1 appends the
    // track.
    track = project->newTrack(project->newMixer("main"), -1);
  }

  // A copy of the video media a source made for its track 0, on no track.
  static std::shared_ptr<Media> videoOf(std::shared_ptr<Source const> const& source) {
    // A copy, because the source keeps the media it made; each call yields a separate object that
    // a test can put on a track of its own.
    return sharedClone(source->mediaForTrackNumber(0));
  }

  // Declared before `loaders`, which is given its address, and before the projects. Members are
  // destroyed in reverse order, so the projects go first and the loader last. The constructor body
  // loads its files after the members are made, when the loader is already in place.
  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  std::shared_ptr<InternalProject> project = InternalProject::create(UnsignedRational(30));
  std::shared_ptr<InternalProject> foreign = InternalProject::create(UnsignedRational(30));
  std::shared_ptr<Source const> ownSource;
  std::shared_ptr<Source const> foreignSource;
  std::shared_ptr<Track> track;
};

TEST_F(AddMediaGuardTest, AcceptsAFileMediaOfTheBinsOwnSourceOnly) {
  RealGuard const guard;
  // The precondition of the whole fixture: were the two sources one object, the refusal below
  // could not show that the guard tells the projects apart.
  ASSERT_NE(foreignSource, ownSource);
  EXPECT_NO_THROW(guard.check(project->sourceBin(), videoOf(ownSource)));
  EXPECT_EQ(exactRefusal<OrvantaException>(
                [&] { guard.check(project->sourceBin(), videoOf(foreignSource)); }),
            kRefusal);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(nullptr, videoOf(ownSource)); }),
            kRefusal)
      << "without a bin no file belongs";
}

TEST_F(AddMediaGuardTest, AcceptsMediaThatShowNoFile) {
  RealGuard const guard;
  // The bin does not matter for a media without a file: this box passes with the project's bin,
  // and the fake clip below passes with no bin.
  auto const box = std::make_shared<TextBox>("text", 100, 320.0F, 40.0F, project);
  EXPECT_NO_THROW(guard.check(project->sourceBin(), box));
  EXPECT_NO_THROW(guard.check(nullptr, FakeClip::create(project)));
}

TEST_F(AddMediaGuardTest, SeesEachKindAsItsKindSays) {
  // A text box naming each kind in turn: it shows no file, so a kind whose source is checked
  // is refused with the source refusal; naming a group or a unified media, it has nothing to
  // look inside.
  std::map<std::string, std::string> const refusals = {
      {"Group", "attempting to add a media the guard cannot look inside"},
      {"UnifiedMedia", "attempting to add a media the guard cannot look inside"},
      {"StandardVMFile", kRefusal},
      {"ScreenVMFile", kRefusal},
      {"ScreenIMFile", kRefusal},
      {"IMFile", kRefusal},
      {"AMFile", kRefusal}};
  RealGuard const guard;
  // Runs through the kinds the dispatch helper lists. A kind missing from the map above is
  // expected to pass, so a new kind that shows a file has to be added to the map or this test
  // fails for it.
  for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
    SCOPED_TRACE(kind);
    auto const stand = std::make_shared<KindedTextBox>(project, dispatch);
    if (refusals.contains(kind)) {
      EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(project->sourceBin(), stand); }),
                refusals.at(kind));
    } else {
      EXPECT_NO_THROW(guard.check(project->sourceBin(), stand));
    }
  }
}

TEST_F(AddMediaGuardTest, LooksInsideGroupsAtAnyDepth) {
  RealGuard const guard;
  auto const inMixer = [](Group& group, std::shared_ptr<Media> const& media) {
    // Adds straight to the group's own track, past the project and its guard, so that a foreign
    // media can be planted inside. A new track for each media lets all of them start at 0 without
    // colliding.
    group.mixer()->newTrack<GenericTrack>(-1)->addMedia(media, 0);
  };
  auto const outer = Group::create(Range<OrvTime>(0, 100), project);
  EXPECT_NO_THROW(guard.check(nullptr, outer)) << "an empty group shows no file";
  inMixer(*outer, std::make_shared<TextBox>("text", 100, 320.0F, 40.0F, project));
  auto const inner = Group::create(Range<OrvTime>(0, 100), project);
  inMixer(*outer, inner);
  inMixer(*inner, videoOf(ownSource));
  EXPECT_NO_THROW(guard.check(project->sourceBin(), outer));

  // One foreign file two groups deep refuses the whole, and the project adds nothing.
  inMixer(*inner, videoOf(foreignSource));
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(project->sourceBin(), outer); }),
            kRefusal);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              project->addMedia(track, outer, 0);
            }),
            kRefusal);
  // The refusal came before the placement: the track is still empty and, as the next check shows,
  // the group has no parent.
  EXPECT_EQ(track->numMedias(), 0);
  EXPECT_TRUE(outer->parentTrack().expired());
}

TEST_F(AddMediaGuardTest, LooksInsideBothHalvesOfAUnifiedMedia) {
  RealGuard const guard;
  auto const unified = [&](std::shared_ptr<AudioMedia> audio, std::shared_ptr<Media> visual) {
    // The cast narrows the picture to the type the constructor takes; `videoOf` answers with the
    // base type.
    return std::make_shared<UnifiedMedia>(
        std::move(audio), std::dynamic_pointer_cast<VisualMedia>(visual), project, true);
  };
  // A sound half that shows no file, so the outcome of the check rests on the picture half alone.
  auto const silence = [&] { return AudioTransition::create(100, project); };
  EXPECT_NO_THROW(guard.check(project->sourceBin(), unified(silence(), videoOf(ownSource))));
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              guard.check(project->sourceBin(), unified(silence(), videoOf(foreignSource)));
            }),
            kRefusal);

  // The sound is asked first: a sound of no source is refused before the picture is looked at.
  int pictureAsked = 0;
  auto const picture = [&] {
    return std::make_shared<KindedTextBox>(project, [&](ConstMediaDispatcher& dispatcher) {
      // Counts how often the guard asks for the picture's kind, then answers as a text box, a kind
      // that passes. The pointer dispatched is null, as only the kind matters here.
      ++pictureAsked;
      dispatcher.dispatchMedia(std::shared_ptr<TextBox const>());
    });
  };
  // Built by hand instead of copied from a source, so no source in the bin can own it.
  auto const unsourced = std::make_shared<AMFile>(Range<OrvTime>(0, 100), 48000, 16, project,
                                                  "sound.wav", 100, 0, 1, 0);
  auto const media = unified(unsourced, picture());
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(project->sourceBin(), media); }),
            kRefusal);
  EXPECT_EQ(pictureAsked, 0);
  EXPECT_NO_THROW(guard.check(project->sourceBin(), unified(silence(), picture())));
  // The accepted sound lets the check go on to the picture, which is asked once: the count goes
  // from 0 after the refused media to 1 here.
  EXPECT_EQ(pictureAsked, 1);

  // The project adds nothing the guard refuses.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              ProjectWriter::Claim const writer;
              project->addMedia(track, media, 0);
            }),
            kRefusal);
  EXPECT_EQ(track->numMedias(), 0);
  EXPECT_TRUE(media->parentTrack().expired());
}

TEST_F(AddMediaGuardTest, TheProjectRefusesAForeignMediaBeforeAnythingChanges) {
  ProjectWriter::Claim const writer;
  auto const media = videoOf(foreignSource);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] {
              // Claimed again although the test already has a claim: clang's thread-safety
              // analysis looks at a lambda body on its own and does not see what the enclosing
              // function holds.
              ProjectWriter::Claim const writer;
              project->addMedia(track, media, 0);
            }),
            kRefusal);
  EXPECT_EQ(track->numMedias(), 0);
  EXPECT_EQ(media->parentTrack().lock(), nullptr);
  EXPECT_TRUE(project->sourceBin()->hasSource(ownSource));

  auto const own = videoOf(ownSource);
  // The same track takes a media of the project's own source right after the refusal, so the
  // refused call left nothing behind that blocks later edits.
  project->addMedia(track, own, 0);
  EXPECT_EQ(own->parentTrack().lock(), track);
}

TEST_F(AddMediaGuardTest, ASourceStillShownOnTheTimelineCannotBeUnloaded) {
  ProjectWriter::Claim const writer;
  auto const media = videoOf(ownSource);
  project->addMedia(track, media, 0);
  // Caught by hand because the exception also carries the refused source, which is compared below
  // along with the text.
  try {
    project->unloadSource(ownSource);
    ADD_FAILURE() << "nothing thrown";
  } catch (ValueException<std::shared_ptr<Source const>> const& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "unable to remove a source that still has instances on the timeline.");
    EXPECT_EQ(refusal.value(), ownSource);
  }
  EXPECT_TRUE(project->sourceBin()->hasSource(ownSource));

  // Once the media is off the track the source has no instance left and may go. Loading the same
  // source object again then puts it back into the bin, without going through the file name.
  project->removeMedia(track, media, 0);
  project->unloadSource(ownSource);
  EXPECT_FALSE(project->sourceBin()->hasSource(ownSource));
  project->loadSource(ownSource);
  EXPECT_TRUE(project->sourceBin()->hasSource(ownSource));
}

TEST_F(AddMediaGuardTest, AFalseGuardChecksOnlyWhileARealCheckIsAsked) {
  FalseGuard const guard;
  auto const media = videoOf(foreignSource);
  EXPECT_NO_THROW(guard.check(project->sourceBin(), media));
  {
    // While this scope lasts the otherwise silent guard hands the question on to the real check,
    // so the very media accepted above is refused.
    ScopedFalseGuardUsesRealGuard const outer;
    EXPECT_EQ(exactRefusal<OrvantaException>([&] { guard.check(project->sourceBin(), media); }),
              kRefusal);
    { ScopedFalseGuardUsesRealGuard const inner; }
    // The switch is a flag, not a count: the inner scope's end turned the check off.
    EXPECT_NO_THROW(guard.check(project->sourceBin(), media));
  }
}

TEST_F(AddMediaGuardTest, TheProcessGuardIsMadeOnceAndStaysWhateverTheSwitchSaysLater) {
  // The pointer is kept from before the switch is turned, so the comparison below shows that
  // turning it does not replace a guard already made.
  AddMediaGuard* const guard = AddMediaGuard::instance();
  AddMediaGuard::setIsTestRunner(true);
  EXPECT_EQ(AddMediaGuard::instance(), guard);
  EXPECT_NE(dynamic_cast<RealGuard*>(guard), nullptr);
  // The switch belongs to the process, so it is set to false again for the tests that run after
  // this one.
  AddMediaGuard::setIsTestRunner(false);
}

}  // namespace
}  // namespace Orvanta
