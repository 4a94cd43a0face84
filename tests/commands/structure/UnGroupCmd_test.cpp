/*
 * Checks the command that dissolves a group and moves its media onto the tracks of the mixer that
 * held it. The fixture builds a named mixer of generic tracks, places labelled boxes and groups on
 * it, and renders the result as text, so that expected timelines can be written as strings. The
 * tests cover how group times turn into mixer times, trimmed groups, media split at the edge of
 * what the group shows, and tracks inserted for lack of room. They also cover refusals, a trip
 * through grouping and back, and clones.
 */
#include "orvanta/commands/structure/UnGroupCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvanta/commands/structure/GroupCmd.h"
#include "orvanta/commands/timing/AddMediaCmd.h"
#include "orvanta/commands/timing/TrimStartCmd.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/model/ProjectWriter.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "orvanta/timeline/Track.h"
#include "support/commands/CommandScene.h"
#include "support/project/XmlWrite.h"
#include "support/timeline/MixerLayout.h"

namespace Orvanta {
namespace {

using testing::CommandScene;
using testing::layoutOf;
using testing::MediaLabels;
using testing::writeXml;

// A box inside a group: its label, the group track and its span there.
struct Child {
  // The same struct also describes boxes placed directly on the main mixer. Track and times are
  // then those of the main mixer and not of a group.
  char const* label;
  int track;
  OrvTime start;
  OrvTime end;
};

// The command scene with a named mixer "main" of generic tracks, the kind that takes groups.
class UnGroupCmdTest : public ::testing::Test {
 protected:
  // The tracks are also kept in `tracks` in creation order. Tracks that a command inserts later
  // shift positions on the mixer but not in this vector.
  void addTracks(int count) {
    ProjectWriter::Claim const writer;
    for (int i = 0; i < count; ++i) {
      tracks.push_back(scene.project->newTrack(main, -1));
    }
  }

  std::shared_ptr<TextBox> placed(char const* label, int track, OrvTime start, OrvTime end) {
    auto const box = scene.placedBox(tracks[track], start, end - start);
    // Labels are keyed by address. A media created by a command, such as the second piece of a
    // split, has no label and shows up as a question mark.
    labels[box.get()] = label;
    return box;
  }

  // A group "G" of `groupTracks` tracks holding `children`, placed on main's track `track` at
  // `start` for `duration` by an executed command.
  std::shared_ptr<Group> placedGroup(int track, OrvTime start, OrvTime duration, int groupTracks,
                                     std::vector<Child> const& children) {
    auto const group = Group::create(Range<OrvTime>(0, duration), scene.project);
    for (int i = 0; i < groupTracks; ++i) {
      group->mixer()->newTrack<GenericTrack>(-1);
    }
    for (Child const& child : children) {
      auto const box = scene.box(child.end - child.start);
      labels[box.get()] = child.label;
      // Children are added straight to the group's own tracks, in group time. Only placing the
      // finished group goes through the project's history.
      group->mixer()
          ->trackAtIndex(static_cast<unsigned int>(child.track))
          ->addMedia(box, child.start);
    }
    labels[group.get()] = "G";
    scene.project->execute(AddMediaCmd::create(tracks[track], group, start));
    return group;
  }

  std::string layout() const { return layoutOf(*main, labels); }

  CommandScene scene;
  // Depends on the scene, so it must be declared after it.
  std::shared_ptr<Mixer> main = scene.project->newMixer("main");
  std::vector<std::shared_ptr<Track>> tracks;
  MediaLabels labels;
};

// Group time 0 lies at 1000, so a at 200-400 lands at 1200-1400 and b at 0-1000 lands at
// 1000-2000. The group sits on track 0, so its two tracks go to tracks 0 and 1, and x on track 2
// is left alone.
TEST_F(UnGroupCmdTest, EachGroupTrackGoesToTheNextTrackFromTheGroupsOwn) {
  addTracks(3);
  placed("x", 2, 0, 10);
  auto const group = placedGroup(0, 1000, 1000, 2, {{"a", 0, 200, 400}, {"b", 1, 0, 1000}});
  auto const command = UnGroupCmd::create(main, group, UnGroupCmd::TrackFilter());
  // None of the arguments are written, unlike in many other commands. The two spaces are part of
  // the expected text.
  EXPECT_EQ(writeXml(*command), "<UnGroupCmd id=\"1\"  />\n");
  EXPECT_EQ(command->description(), "");
  EXPECT_EQ(command->mixer(), main);
  EXPECT_EQ(command->group(), group);
  scene.expectRoundTrip(command);
  EXPECT_EQ(layout(), "[a 1200-1400] [b 1000-2000] [x 0-10]");
  EXPECT_TRUE(group->parentTrack().expired());
  // The media are moved and not copied, so the detached group keeps its two tracks, both empty.
  EXPECT_EQ(layoutOf(*group->mixer(), labels), "[] []");
  EXPECT_EQ(command->collected().size(), 2u);
}

// Group time 0 lies at 700, so a at 400-500 moves to 1100-1200. The span shown is half open: c
// ends exactly at 300 and d starts exactly at 1300, so both count as outside and stay in the
// group.
TEST_F(UnGroupCmdTest, OnlyWhatATrimmedGroupShowsMoves) {
  addTracks(2);
  // 700..2000, trimmed by 300 to 1000..2000: the group shows its time 300..1300.
  auto const group =
      placedGroup(0, 700, 1300, 1, {{"c", 0, 0, 300}, {"a", 0, 400, 500}, {"d", 0, 1300, 1400}});
  // Trimming moves the group's start on the mixer but leaves the times of its children as they
  // were.
  scene.project->execute(TrimStartCmd::create(tracks[0], group, 300));
  EXPECT_EQ(layout(), "[G 1000-2000 {[c 0-300 a 400-500 d 1300-1400]}] []");
  scene.expectRoundTrip(UnGroupCmd::create(main, group, UnGroupCmd::TrackFilter()));
  EXPECT_EQ(layout(), "[a 1100-1200] []");
  EXPECT_EQ(layoutOf(*group->mixer(), labels), "[c 0-300 d 1300-1400]");
}

// The cut at 300 leaves a with 100-300 in the group, and the new piece 300-500 moves to 1000-1200.
// The cut at 1300 lets b keep 1200-1300, which moves to 1900-2000, while its new piece 1300-1400
// stays.
TEST_F(UnGroupCmdTest, AMediaAcrossAnEdgeOfWhatTheGroupShowsIsSplitThere) {
  addTracks(1);
  // 700..2000, trimmed by 300 to 1000..2000: the group shows its time 300..1300. a crosses the
  // window's start, b its end.
  auto const trimmed =
      placedGroup(0, 700, 1300, 1, {{"c", 0, 0, 100}, {"a", 0, 100, 500}, {"b", 0, 1200, 1400}});
  scene.project->execute(TrimStartCmd::create(tracks[0], trimmed, 300));
  scene.expectRoundTrip(UnGroupCmd::create(main, trimmed, UnGroupCmd::TrackFilter()));
  // The pieces inside move (a's piece after the split is a clone); the pieces outside stay.
  EXPECT_EQ(layout(), "[? 1000-1200 b 1900-2000]");
  EXPECT_EQ(layoutOf(*trimmed->mixer(), labels), "[c 0-100 a 100-300 ? 1300-1400]");
  // Undo must also join the split pieces again, so a and b regain their full spans.
  scene.project->undo();
  EXPECT_EQ(layout(), "[G 1000-2000 {[c 0-100 a 100-500 b 1200-1400]}]");
}

// Room made on main for the group's tracks: the group on main's track `groupTrack`, other media
// on main and a track filter, and the timeline after the ungrouping.
struct Room {
  char const* name;
  int mainTracks;
  int groupTrack;
  int groupTracks;
  // Given in group time, while the boxes in `others` use the main mixer's time. Since the test
  // places the group at 100, the two differ by 100.
  std::vector<Child> children;
  std::vector<Child> others;
  // Rejects the tracks of main at these first positions.
  std::vector<int> rejected;
  // The expected timeline as text, with one pair of brackets per track, so inserted and empty
  // tracks can be seen.
  char const* layout;
};

// Reuses the fixture above and adds only the parameter.
class UnGroupRoomTest : public UnGroupCmdTest, public ::testing::WithParamInterface<Room> {};

TEST_P(UnGroupRoomTest, TracksAreInsertedWhereMediaWouldCollideOrTheFilterRejects) {
  Room const& room = GetParam();
  addTracks(room.mainTracks);
  for (Child const& other : room.others) {
    placed(other.label, other.track, other.start, other.end);
  }
  auto const group = placedGroup(room.groupTrack, 100, 1000, room.groupTracks, room.children);
  std::vector<std::shared_ptr<Track const>> rejected;
  for (int index : room.rejected) {
    // The tracks themselves are collected and not their positions, because inserting a track
    // shifts the positions while the command runs.
    rejected.push_back(tracks[index]);
  }
  // Stays empty when the case rejects nothing, so those cases also cover a command without a
  // filter.
  UnGroupCmd::TrackFilter filter;
  if (!rejected.empty()) {
    // True accepts a track. The list is captured by value, so the filter stays valid for as long
    // as the command holds it.
    filter = [rejected](std::shared_ptr<Track const> track) {
      return std::find(rejected.begin(), rejected.end(), track) == rejected.end();
    };
  }
  scene.expectRoundTrip(UnGroupCmd::create(main, group, filter));
  EXPECT_EQ(layout(), room.layout);
}

// The group starts at 100, so a at 0-10 becomes 100-110. With the group on the last track, b has
// no next track and gets a new one. A rejected track 0 causes both group tracks to be inserted
// ahead of it, leaving two empty tracks below. In the three-track case c lands at 600-700 and
// overlaps x at 550-700, so a track is inserted before x. In the next one b at 100-120 overlaps y
// at 105-106. An empty group just leaves its track empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnGroupRoomTest,
    ::testing::Values(Room{"GroupOnTheLastTrack",
                           2,
                           1,
                           2,
                           {{"a", 0, 0, 10}, {"b", 1, 0, 20}},
                           {{"x", 0, 0, 50}},
                           {},
                           "[x 0-50] [a 100-110] [b 100-120]"},
                      Room{"FilterRejectsTheGroupsTrack",
                           2,
                           0,
                           2,
                           {{"a", 0, 0, 10}, {"b", 1, 0, 20}},
                           {},
                           {0},
                           "[a 100-110] [b 100-120] [] []"},
                      Room{"FilterRejectsEveryTrack",
                           2,
                           0,
                           2,
                           {{"a", 0, 0, 10}, {"b", 1, 0, 20}},
                           {},
                           {0, 1},
                           "[a 100-110] [b 100-120] [] []"},
                      Room{"CollisionWithTheThirdGroupTrackBelow",
                           2,
                           0,
                           3,
                           {{"a", 0, 0, 10}, {"b", 1, 0, 20}, {"c", 2, 500, 600}},
                           {{"x", 1, 550, 700}},
                           {},
                           "[a 100-110] [b 100-120] [c 600-700] [x 550-700]"},
                      Room{"CollisionWithTheSecondGroupTrackBelow",
                           2,
                           0,
                           2,
                           {{"a", 0, 0, 10}, {"b", 1, 0, 20}},
                           {{"y", 1, 105, 106}, {"x", 1, 120, 130}},
                           {},
                           "[a 100-110] [b 100-120] [y 105-106 x 120-130]"},
                      Room{"EmptyGroup", 2, 1, 0, {}, {{"x", 0, 0, 50}}, {}, "[x 0-50] []"}),
    [](::testing::TestParamInfo<Room> const& info) { return std::string(info.param.name); });

// One group is used for several refusals in a row, so each refusal must restore it fully or the
// next one would start from a damaged state.
TEST_F(UnGroupCmdTest, RefusalsLeaveTheProjectAsItWas) {
  ProjectWriter::Claim const writer;
  addTracks(2);
  auto const group = placedGroup(0, 100, 1000, 2, {{"a", 0, 0, 10}, {"b", 1, 0, 10}});
  auto const none = UnGroupCmd::TrackFilter();
  // Two moving media linked to each other: the first one's removal takes both.
  auto const a =
      std::const_pointer_cast<Media>(group->mixer()->trackAtIndex(0u)->allMedias()->front());
  auto const b =
      std::const_pointer_cast<Media>(group->mixer()->trackAtIndex(1u)->allMedias()->front());
  a->joinLinkGroup(b);
  scene.expectRefusal<OrvantaException>(UnGroupCmd::create(main, group, none),
                                        "attempting to remove with null parent");
  // Both directions of the link are removed, so that the cases below fail for their own reason and
  // not because of the link.
  a->removeLink(b);
  b->removeLink(a);

  // An exception thrown by the caller's filter must come out unchanged, with the project still as
  // it was.
  scene.expectRefusal<std::runtime_error>(
      UnGroupCmd::create(main, group,
                         [](std::shared_ptr<Track const>) -> bool {
                           throw std::runtime_error("the host refused");
                         }),
      "the host refused");
  scene.expectRefusal<OrvantaException>(UnGroupCmd::create(nullptr, group, none),
                                        "attempting to use a null mixer");
  scene.expectRefusal<OrvantaException>(UnGroupCmd::create(main, nullptr, none),
                                        "attempting to use a null media");
  // A group on a track the mixer does not hold.
  auto const elsewhere = scene.project->newTrack(scene.project->newMixer("other"), -1);
  auto const away = Group::create(Range<OrvTime>(0, 100), scene.project);
  away->mixer()->newTrack<GenericTrack>(-1)->addMedia(scene.box(10), 0);
  scene.project->execute(AddMediaCmd::create(elsewhere, away, 0));
  // The group does have a track, but the main mixer can't find it, and the failed lookup appears
  // in the message as index -1.
  scene.expectRefusal<IndexException>(UnGroupCmd::create(main, away, none), "Invalid index:-1");
  // A group on no track.
  auto const loose = Group::create(Range<OrvTime>(0, 100), scene.project);
  scene.expectRefusal<OrvantaException>(UnGroupCmd::create(main, loose, none),
                                        "attempting to remove a media with a null track");
  // After all the refusals the first group is still whole, with both children in place.
  EXPECT_EQ(layout(), "[G 100-1100 {[a 0-10] [b 0-10]}] []");
}

// The boxes are on tracks 0, 1 and 3, with 2 left empty. Grouping packs them into three adjacent
// group tracks, so ungrouping puts c on track 2 and not back on 3. Only undo restores the gap.
TEST_F(UnGroupCmdTest, GroupingThreeTracksAndUngroupingCloseTheGapBetweenThem) {
  addTracks(4);
  auto const a = placed("a", 0, 0, 50);
  auto const b = placed("b", 1, 20, 80);
  auto const c = placed("c", 3, 60, 90);
  std::string const separate = scene.document();
  auto const grouping = GroupCmd::create(main);
  grouping->addMedia(a);
  grouping->addMedia(b);
  grouping->addMedia(c);
  scene.expectRoundTrip(grouping);
  // The group doesn't exist until the command has run, so it can't be labelled earlier.
  labels[grouping->group().get()] = "G";
  EXPECT_EQ(layout(), "[G 0-90 {[a 0-50] [b 20-80] [c 60-90]}] [] [] []");

  scene.expectRoundTrip(UnGroupCmd::create(main, grouping->group(), UnGroupCmd::TrackFilter()));
  EXPECT_EQ(layout(), "[a 0-50] [b 20-80] [c 60-90] []");
  // The first undo brings the group back and the second dissolves it, which returns c to track 3.
  scene.project->undo();
  scene.project->undo();
  EXPECT_EQ(scene.document(), separate);
}

// The clone shares the mixer, the group and the collected result, but takes neither the name nor
// the inner commands that would undo the work.
TEST_F(UnGroupCmdTest, ACloneKeepsTheArgumentsAndWhatWasCollected) {
  addTracks(2);
  auto const group = placedGroup(0, 100, 1000, 1, {{"a", 0, 0, 10}});
  // The group has one track and the filter accepts the first track offered, so a single execution
  // asks exactly once.
  int asked = 0;
  auto const command = UnGroupCmd::create(main, group, [&asked](std::shared_ptr<Track const>) {
    ++asked;
    return true;
  });
  command->setName("ungroup");
  scene.project->execute(command);
  std::shared_ptr<UnGroupCmd> const copy(command->clone());
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(copy->mixer(), main);
  EXPECT_EQ(copy->group(), group);
  EXPECT_EQ(copy->collected(), command->collected());
  EXPECT_EQ(copy->numUndoCommands(), 0u);
  // Redo does not ask the filter again.
  scene.project->undo();
  scene.project->redo();
  // Still 1 after the redo: the outcome of the first run is replayed, so a filter that would now
  // answer differently can't change it.
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace Orvanta
