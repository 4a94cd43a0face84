/*
 * Exercises the commands that make a new track, from the ones fixed to a visual, image or audio
 * track to the template that takes a mixer and track type. A table describes each command by four
 * functions: prepare a mixer with two tracks, create the command, fetch the track it made, and
 * build the XML expected of it. The parameterized tests run each case through insertion, undo,
 * redo, bad indexes and serialization. Separate tests cover missing or foreign mixers, the kind of
 * track chosen for a given mixer, and the difference between clones that copy the made track and
 * clones that share it.
 */
#include "orvanta/commands/structure/TrackCreationCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/commands/structure/NewMixerCmd.h"
#include "orvanta/commands/structure/NewTimelineTrackCmd.h"
#include "orvanta/commands/structure/NewTrackCmd.h"
#include "orvanta/foundation/AddRemoveException.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/ImageTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/CommandScene.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::exactRefusal;
using testing::writeXml;

// The tracks of `mixer`, in order.
std::vector<Track const*> tracksOf(Mixer const& mixer) {
  // Raw pointers make the later comparisons check identity and order. They own nothing, so the
  // mixer or the command must keep the tracks alive.
  std::vector<Track const*> tracks;
  for (auto track = mixer.trackBegin(), end = mixer.trackEnd(); track != end; ++track) {
    tracks.push_back((*track).get());
  }
  return tracks;
}

// A generic mixer "main" with two tracks, made outside the history.
std::shared_ptr<Mixer> namedMixer(CommandScene const& scene) {
  ProjectWriter::Claim const writer;
  std::shared_ptr<Mixer> mixer = scene.project->newMixer("main");
  scene.project->newTrack(mixer, -1);
  scene.project->newTrack(mixer, -1);
  return mixer;
}

// One way of making a track: the mixer it lands in (brought to two tracks), the command that
// makes it at an index, the track that command made, and its XML.
struct CreationCase {
  // Used as the suffix of the test name, so it has to be unique within the table.
  char const* name;
  std::function<std::shared_ptr<Mixer const>(CommandScene const&)> mixer;
  // The mixer argument matters only to the case that names its mixer. The others ignore it, and
  // their commands work on the project's own visual or audio mixer.
  std::function<std::shared_ptr<TrackCreationCmd>(std::shared_ptr<Mixer const> const&, int)> make;
  // The base command has to be cast down to reach its track. The cast is static and unchecked, so
  // this function must name the same command type that `make` creates.
  std::function<std::shared_ptr<Track const>(TrackCreationCmd const&)> made;
  // The element, from the command's mixer (none but for a given mixer), the made track, the
  // recorded track and position.
  std::function<std::string(Mixer const*, Track const*, Track const*, int)> xml;

  // Lets googletest print the case name when a test fails.
  friend void PrintTo(CreationCase const& creation, std::ostream* out) { *out << creation.name; }
};

// Builds the XML of the commands fixed to one kind of track. The position attribute is named after
// the removed track's attribute, so removedITrack is followed by removedITrackIndex.
std::string trackAttributes(std::string const& element, std::string const& made,
                            std::string const& removed, Track const* track,
                            Track const* removedTrack, int index) {
  // A null pointer is a valid argument here and is written as a run of zeros, which is how a track
  // not yet made or not yet recorded appears.
  return "<" + element + " id=\"1\" " + made + "=\"" + Command::pointerText(track) + "\" " +
         removed + "=\"" + Command::pointerText(removedTrack) + "\" " + removed + "Index=\"" +
         std::to_string(index) + "\" />\n";
}

// The template command also writes a mixer, and its record attributes have the same names whatever
// kind of track it makes.
std::string newTrackXml(Mixer const* mixer, Track const* track, Track const* removed, int index) {
  return "<NewTrackCmd id=\"1\" mixer=\"" + Command::pointerText(mixer) + "\" track=\"" +
         Command::pointerText(track) + "\" removedATrack=\"" + Command::pointerText(removed) +
         "\" removedATrackIndex=\"" + std::to_string(index) + "\" />\n";
}

// Commands created from an index alone write a null mixer, even though the test passes the real
// one. The unused parameter keeps the signature the table needs.
std::string newTrackXmlWithoutMixer(Mixer const*, Track const* track, Track const* removed,
                                    int index) {
  return newTrackXml(nullptr, track, removed, index);
}

// Built on the first call and kept for the whole run. The visual cases need no preparation, since
// the scene already has two visual tracks.
std::vector<CreationCase> const& creationCases() {
  static std::vector<CreationCase> const cases{
      {"NewVisualTrack", [](CommandScene const& s) { return s.project->visualMixer(); },
       [](std::shared_ptr<Mixer const> const&, int index) {
         return NewVisualTrackCmd::create(index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(
             static_cast<NewVisualTrackCmd const&>(c).visualTrack());
       },
       [](Mixer const*, Track const* made, Track const* removed, int index) {
         return trackAttributes("NewVisualTrackCmd", "visualTrack", "removedVTrack", made, removed,
                                index);
       }},
      {"NewImageTrack", [](CommandScene const& s) { return s.project->visualMixer(); },
       [](std::shared_ptr<Mixer const> const&, int index) {
         return NewImageTrackCmd::create(index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(static_cast<NewImageTrackCmd const&>(c).imageTrack());
       },
       [](Mixer const*, Track const* made, Track const* removed, int index) {
         return trackAttributes("NewImageTrackCmd", "imageTrack", "removedITrack", made, removed,
                                index);
       }},
      {"NewAudioTrack",
       [](CommandScene const& s) {
         // The scene has one audio track, so one more brings the mixer to the two that the tests
         // expect.
         ProjectWriter::Claim const writer;
         s.project->newAudioTrack(-1);
         return s.project->audioMixer();
       },
       [](std::shared_ptr<Mixer const> const&, int index) {
         return NewAudioTrackCmd::create(index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(static_cast<NewAudioTrackCmd const&>(c).audioTrack());
       },
       [](Mixer const*, Track const* made, Track const* removed, int index) {
         return trackAttributes("NewAudioTrackCmd", "audioTrack", "removedATrack", made, removed,
                                index);
       }},
      {"NewTrackOnANamedMixer", [](CommandScene const& s) { return namedMixer(s); },
       [](std::shared_ptr<Mixer const> const& mixer, int index) {
         // The table passes mixers as const, while this command takes one it may change. Casting
         // const away is valid because the mixer was created non-const.
         return NewTrackCmd<Mixer, Track>::create(std::const_pointer_cast<Mixer>(mixer), index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(
             static_cast<NewTrackCmd<Mixer, Track> const&>(c).track());
       },
       newTrackXml},
      {"NewTrackOnTheAudioMixer",
       [](CommandScene const& s) {
         ProjectWriter::Claim const writer;
         s.project->newAudioTrack(-1);
         return s.project->audioMixer();
       },
       [](std::shared_ptr<Mixer const> const&, int index) {
         // No mixer is passed. The template arguments alone say which of the project's mixers the
         // track goes to.
         return NewTrackCmd<AudioMixer, AudioTrack>::create(index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(
             static_cast<NewTrackCmd<AudioMixer, AudioTrack> const&>(c).track());
       },
       newTrackXmlWithoutMixer},
      {"NewTrackOnTheVisualMixer", [](CommandScene const& s) { return s.project->visualMixer(); },
       [](std::shared_ptr<Mixer const> const&, int index) {
         return NewTrackCmd<VisualMixer, VisualTrack>::create(index);
       },
       [](TrackCreationCmd const& c) {
         return std::shared_ptr<Track const>(
             static_cast<NewTrackCmd<VisualMixer, VisualTrack> const&>(c).track());
       },
       newTrackXmlWithoutMixer},
  };
  return cases;
}

class TrackCreationTest : public ::testing::TestWithParam<CreationCase> {};

// After the round trip the test undoes and redoes once more, to check that the command keeps hold
// of a single track object throughout.
TEST_P(TrackCreationTest, InsertsAtEveryIndexRenumberingTheLaterTracksAndTakesTheTrackOutAgain) {
  for (int const index : {-1, 0, 1, 2}) {
    SCOPED_TRACE("index " + std::to_string(index));
    CommandScene const scene;
    auto const mixer = GetParam().mixer(scene);
    std::vector<Track const*> const before = tracksOf(*mixer);
    ASSERT_EQ(before.size(), 2u);
    auto const command = GetParam().make(mixer, index);
    // An index of -1 means the end, which is position 2 in a mixer of two tracks. So -1 and 2 must
    // give the same result.
    int const position = index == -1 ? 2 : index;

    scene.expectRoundTrip(command, [&] {
      std::vector<Track const*> expected = before;
      // With tracks A, B and index 1 the expected order is A, new, B. The new track is asked for
      // inside the check because it doesn't exist before execution.
      expected.insert(expected.begin() + position, GetParam().made(*command).get());
      EXPECT_EQ(tracksOf(*mixer), expected);
    });
    auto const made = GetParam().made(*command);
    EXPECT_EQ(made->parentMixer().lock(), mixer);
    // The record is filled by an undo and not by the first execution, so these values come from
    // the undo inside the round trip. For index -1 it holds the resolved position 2.
    EXPECT_EQ(command->removed().track(), made);
    EXPECT_EQ(command->removed().index(), position);
    scene.project->undo();
    EXPECT_EQ(tracksOf(*mixer), before);
    EXPECT_TRUE(made->parentMixer().expired());
    scene.project->redo();
    // Redo must put the same object back. A newly made track would break later commands that refer
    // to the first one.
    EXPECT_EQ(GetParam().made(*command), made);
  }
}

// With two tracks the valid indexes run from -1 to 2, so 3 and -2 are the nearest values outside
// on either side.
TEST_P(TrackCreationTest, RefusesAnIndexOutsideTheMixer) {
  ProjectWriter::Claim const writer;
  for (int const index : {3, -2}) {
    CommandScene const scene;
    auto const mixer = GetParam().mixer(scene);
    auto const command = GetParam().make(mixer, index);
    // Stays empty if nothing is thrown, and the comparison with the index then fails.
    std::optional<int> carried;
    scene.expectRefusal<ValueException<int>>(command, "invalid index");
    // The command is executed directly here, to get at the exception and read the index it
    // carries.
    try {
      command->execute(scene.project.get());
    } catch (ValueException<int> const& refusal) {
      carried = refusal.value();
    }
    EXPECT_EQ(carried, index);
    // A refused command must not keep a track that it made before noticing the bad index.
    EXPECT_EQ(GetParam().made(*command), nullptr);
  }
}

// Index 1 is used so that a recorded position can be told apart from the 0 of a blank record.
TEST_P(TrackCreationTest, WritesTheMadeTrackAndWhatTheLatestUndoRecorded) {
  CommandScene const scene;
  auto const mixer = GetParam().mixer(scene);
  auto const command = GetParam().make(mixer, 1);
  EXPECT_EQ(writeXml(*command), GetParam().xml(mixer.get(), nullptr, nullptr, 0));
  EXPECT_EQ(command->description(), "");
  ASSERT_TRUE(scene.project->execute(command));
  Track const* const made = GetParam().made(*command).get();
  // After the first execution the track is written, but the record is still null and 0, because
  // nothing has been undone.
  EXPECT_EQ(writeXml(*command), GetParam().xml(mixer.get(), made, nullptr, 0));
  scene.project->undo();
  scene.project->redo();
  // Redo doesn't clear the record: the track and position noted by the undo are still written
  // while the track is back on the mixer.
  EXPECT_EQ(writeXml(*command), GetParam().xml(mixer.get(), made, made, 1));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TrackCreationTest, ::testing::ValuesIn(creationCases()),
                         [](::testing::TestParamInfo<CreationCase> const& info) {
                           return std::string(info.param.name);
                         });

// The mixers are removed directly from the project. The audio and visual refusals have different
// messages, and the image track command reports the visual one.
TEST(TrackCreationRefusalTest, NeedsTheMixerOfItsKind) {
  ProjectWriter::Claim const writer;
  CommandScene const scene;
  scene.project->removeAudioMixer();
  scene.expectRefusal<AddRemoveException>(
      NewAudioTrackCmd::create(-1),
      "Can't create a new audio track if we don't have a audio mixer to put it on");
  scene.project->removeVisualMixer();
  scene.expectRefusal<AddRemoveException>(
      NewImageTrackCmd::create(-1),
      "Can't create a new video track if we don't have a video mixer to put it on");

  // The mixer is a real one but belongs to another project, so the command must refuse it rather
  // than change that project.
  auto const other = InternalProject::create(UnsignedRational(30, 1));
  scene.expectRefusal<AddRemoveException>(
      NewTrackCmd<Mixer, Track>::create(other->newMixer("main"), -1),
      "unable to add track to mixer we don't own");
}

// All three commands have the same static type, so the kind of track can only come from the mixer
// object given at run time. A generic mixer gives a generic track, a visual mixer a visual one and
// an audio mixer an audio one.
TEST(NewTrackCmdTest, MakesTheTrackKindOfItsMixer) {
  CommandScene const scene;
  auto const named = namedMixer(scene);
  auto const generic = NewTrackCmd<Mixer, Track>::create(named, 0);
  auto const visual =
      NewTrackCmd<Mixer, Track>::create(scene.project->timeline()->visualMixer(), 0);
  auto const audio = NewTrackCmd<Mixer, Track>::create(scene.project->timeline()->audioMixer(), -1);
  for (auto const& command : {generic, visual, audio}) {
    ASSERT_TRUE(scene.project->execute(command));
  }
  EXPECT_NE(std::dynamic_pointer_cast<GenericTrack>(generic->track()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<VisualTrack>(visual->track()), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AudioTrack>(audio->track()), nullptr);
}

// Clones differ by command. The visual track command gives its clone a track of its own, while the
// template command lets the clone point at the same track.
TEST(TrackCreationCloneTest, CopiesTheMadeTrackOrSharesIt) {
  CommandScene const scene;
  // A clone taken before execution has no track to copy, but still carries the index.
  auto const blank = std::shared_ptr<NewVisualTrackCmd>(NewVisualTrackCmd::create(1)->clone());
  EXPECT_EQ(blank->visualTrack(), nullptr);
  EXPECT_EQ(blank->index(), 1);

  auto const visual = NewVisualTrackCmd::create(1);
  visual->setName("add");
  ASSERT_TRUE(scene.project->execute(visual));
  scene.placedBox(visual->visualTrack(), 10, 40);
  scene.project->undo();
  scene.project->undo();
  std::shared_ptr<NewVisualTrackCmd> const copy(visual->clone());
  EXPECT_EQ(copy->name(), "add");
  EXPECT_EQ(copy->index(), 1);
  ASSERT_NE(copy->visualTrack(), nullptr);
  // The copied track is a different object that must hold as many medias as the original.
  EXPECT_NE(copy->visualTrack(), visual->visualTrack());
  EXPECT_EQ(copy->visualTrack()->numMedias(), visual->visualTrack()->numMedias());
  // The undo record belongs to the original's own history, so the clone starts without one.
  EXPECT_EQ(copy->removed().track(), nullptr);

  auto const named = namedMixer(scene);
  // The named mixer has two tracks, so index 2 puts the new one at the end.
  auto const generic = NewTrackCmd<Mixer, Track>::create(named, 2);
  ASSERT_TRUE(scene.project->execute(generic));
  std::shared_ptr<NewTrackCmd<Mixer, Track>> const shared(generic->clone());
  EXPECT_EQ(shared->track(), generic->track());
  EXPECT_EQ(shared->index(), 2);
  // The clone's XML names the shared track next to a blank record.
  EXPECT_EQ(writeXml(*shared),
            "<NewTrackCmd id=\"1\" mixer=\"" +
                Command::pointerText(static_cast<Mixer const*>(named.get())) + "\" track=\"" +
                Command::pointerText(generic->track().get()) +
                "\" removedATrack=\"0000000000000000\" removedATrackIndex=\"0\" />\n");
}

}  // namespace
}  // namespace Orvanta
