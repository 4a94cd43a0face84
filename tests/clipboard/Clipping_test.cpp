/*
 * Tests how clippings copy media out of a timeline, by explicit selection or by time range, and
 * what they remember about the tracks copied from. Most tests place media on the fixture's tracks,
 * build a clipping and compare its own timeline with the source. Others hand the track positions
 * in directly or check the refusals. Two rules recur: copies are shifted in time, and a copied
 * track reports the index its source had, not its index in the clipping.
 */
#include "orvanta/clipboard/Clipping.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/foundation/CollisionException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/GenericMixer.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "orvanta/timeline/VisualTrack.h"
#include "support/commands/ExactRefusal.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::exactRefusal;
using testing::FakeProject;
using testing::writeXml;

// A timeline with four visual tracks, two audio tracks and a named generic mixer "fx" of two
// tracks; the tests place text boxes (and linked sounds) on them.
class ClippingTest : public ::testing::Test {
 protected:
  // Makes a text box of the given duration and places it on the track. The box is returned so that
  // a test can select it, link it or check later that it did not move.
  std::shared_ptr<TextBox> boxAt(std::shared_ptr<VisualTrack> const& track, OrvTime start,
                                 OrvTime duration) {
    auto box = std::make_shared<TextBox>("Title", duration, 200.0F, 100.0F, project);
    track->addMedia(box, start);
    return box;
  }

  // The track at `index` of the clipping's visual mixer.
  static std::shared_ptr<Track const> visualCopyTrack(Clipping const& clipping, int index) {
    // The const view of the mixer makes the call pick the const overload, which gives a pointer to
    // a const track.
    return std::as_const(*clipping.timeline()->visualMixer()).trackAtIndex(index);
  }

  // The order of these members matters, since each is built from earlier ones. The visual tracks
  // get the indices 0 to 3 in the order they are declared, and the audio tracks 0 and 1; the
  // expected positions in the tests rest on this.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Timeline> timeline = Timeline::create(project);
  std::shared_ptr<VisualMixer> visual = timeline->newVisualMixer(640, 480);
  std::shared_ptr<VisualTrack> first = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<VisualTrack> second = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<VisualTrack> third = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<VisualTrack> fourth = timeline->newVisualTrack(visual, -1);
  std::shared_ptr<AudioMixer> audio = timeline->newAudioMixer(44100, 16, 2);
  std::shared_ptr<AudioTrack> music = timeline->newAudioTrack(audio, -1);
  std::shared_ptr<AudioTrack> voices = timeline->newAudioTrack(audio, -1);
};

TEST_F(ClippingTest, MediaCopiesStartAtZeroKeepingTheirDistances) {
  auto const early = boxAt(third, 10, 5);
  auto const late = boxAt(third, 30, 5);

  // The selection lists the later box first, yet the copies are expected in time order. The
  // earliest start, 10, is taken off both, so 10 and 30 become 0 and 20 and the gap of 20 stays.
  Clipping const clipping(timeline, {late, early}, "pair");

  std::shared_ptr<Track const> const copyTrack = visualCopyTrack(clipping, 0);
  ASSERT_EQ(copyTrack->numMedias(), 2);
  auto const copies = copyTrack->allMedias();
  EXPECT_EQ(copies->at(0)->trackRange(), Range<OrvTime>(0, 5));
  EXPECT_EQ(copies->at(1)->trackRange(), Range<OrvTime>(20, 5));
  // The clipping has a single visual track, at index 0, but the position reported is that of the
  // third track in the source mixer.
  EXPECT_EQ(clipping.trackPosition(copyTrack), 2);
  EXPECT_EQ(clipping.projectMutex().lock(), project);
  // The copied timeline did not move.
  EXPECT_EQ(early->trackRange(), Range<OrvTime>(10, 5));
  EXPECT_EQ(late->trackRange(), Range<OrvTime>(30, 5));
}

TEST_F(ClippingTest, ARangeClippingStartsAtTheRangeOrAtItsEarliestCopy) {
  // The box covers 150 to 250 and the range 100 to 200, so only part of the box lies inside.
  boxAt(second, 150, 100);
  struct Case {
    bool startAtRange;
    OrvTime copyStart;
  };
  // The copy begins at 150. Measured from the range's start that is 150 − 100 = 50; measured from
  // the earliest copy it is 150 − 150 = 0.
  for (Case const& c : {Case{true, 50}, Case{false, 0}}) {
    // Adds the flag to any failure message, since both cases run through the same checks.
    SCOPED_TRACE(c.startAtRange);
    Clipping const clipping(timeline, Range<OrvTime>(100, 100), {second}, "cut", c.startAtRange);
    std::shared_ptr<Track const> const copyTrack = visualCopyTrack(clipping, 0);
    ASSERT_EQ(copyTrack->numMedias(), 1);
    // Cut to the range (150 to 200), then shifted.
    EXPECT_EQ(copyTrack->allMedias()->front()->trackRange(), Range<OrvTime>(c.copyStart, 50));
    EXPECT_EQ(clipping.trackPosition(copyTrack), 1);
  }
}

TEST_F(ClippingTest, TracksKeepTheIndexOfTheirCopiedFromTrackInItsOwnMixer) {
  // The third and fourth visual tracks, a track linked into the audio mixer, and the second
  // track of a named mixer.
  auto const title = boxAt(third, 0, 20);
  auto const caption = boxAt(fourth, 5, 20);
  auto const voice = AudioTransition::create(20, project);
  voices->addMedia(voice, 0);
  // The link is what brings the audio track into the clipping: voices is not among the tracks
  // passed below, yet a copy of it is expected.
  title->joinLinkGroup(voice);
  auto const fx = GenericMixer::create(project);
  auto const unused = GenericTrack::create(project);
  auto const effects = GenericTrack::create(project);
  // Takes index 0 in the named mixer, so that the copied track's expected position is 1. Without
  // it, a position wrongly taken from the clipping's own mixer would also be 0 and go unnoticed.
  fx->addTrack(unused, -1);
  fx->addTrack(effects, -1);
  timeline->addMixer("fx", fx);
  auto const overlay = std::make_shared<TextBox>("Overlay", 20, 10.0F, 10.0F, project);
  effects->addMedia(overlay, 0);

  Clipping const clipping(timeline, Range<OrvTime>(0, 100), {third, fourth, effects}, "all", true);

  std::shared_ptr<Timeline const> const copied = clipping.timeline();
  auto const copiedVisual = copied->visualMixer();
  // Only the two listed visual tracks are copied. They sit at 0 and 1 in the clipping but report 2
  // and 3.
  ASSERT_EQ(copiedVisual->numTracks(), 2);
  EXPECT_EQ(clipping.trackPosition(copiedVisual->trackAtIndex(0)), 2);
  EXPECT_EQ(clipping.trackPosition(copiedVisual->trackAtIndex(1)), 3);
  ASSERT_EQ(copied->audioMixer()->numTracks(), 1);
  EXPECT_EQ(clipping.trackPosition(copied->audioMixer()->trackAtIndex(0)), 1);
  ASSERT_EQ(copied->mixer("fx")->numTracks(), 1);
  EXPECT_EQ(clipping.trackPosition(copied->mixer("fx")->trackAtIndex(0)), 1);
  // Tracks that are not the clipping's copies have no position.
  EXPECT_EQ(clipping.trackPosition(third), -1);
  EXPECT_EQ(clipping.trackPosition(nullptr), -1);
}

TEST_F(ClippingTest, ARangeWithoutMediaGivesAnEmptyClippingWhileAnEmptySelectionIsRefused) {
  // The box ends at 10, well before the range of 50 to 60, so nothing is left to copy.
  boxAt(first, 0, 10);
  Clipping const clipping(timeline, Range<OrvTime>(50, 10), {first}, "nothing", false);
  // The copied track stays, empty and without a position.
  ASSERT_EQ(clipping.timeline()->numTracks(), 1);
  EXPECT_TRUE(clipping.timeline()->allMedias()->empty());
  // Only the heading remains, which shows that no position was recorded for the empty track.
  EXPECT_EQ(clipping.description(), "Clipping\ntrack positions:\n");

  // By contrast, a selection that yields no copies throws, whether the list is empty or, as below,
  // names only media from elsewhere.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { Clipping(timeline, {}, "none"); }),
            "trying to make a clipping with no medias");
  // A media of another timeline is not copied either.
  auto const elsewhere = Timeline::create(project);
  // Belongs to the same project but to another timeline, so it is the timeline that decides what
  // may be copied.
  auto const foreignTrack = elsewhere->newVisualTrack(elsewhere->newVisualMixer(10, 10), -1);
  auto const foreign = std::make_shared<TextBox>("Foreign", 5, 1.0F, 1.0F, project);
  foreignTrack->addMedia(foreign, 0);
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { Clipping(timeline, {foreign}, "none"); }),
            "trying to make a clipping with no medias");
}

TEST_F(ClippingTest, AnEmptySourceTimelineIsRefused) {
  std::shared_ptr<Timeline const> const none;
  // The selection is empty as well, so this also fixes the order of the checks: the null timeline
  // is reported before the missing media.
  EXPECT_EQ(exactRefusal<OrvantaException>([&] { Clipping(none, {}, "x"); }),
            "attempting to use a null timeline");
  EXPECT_EQ(
      exactRefusal<OrvantaException>([&] { Clipping(none, Range<OrvTime>(0, 10), {}, "x", true); }),
      "attempting to use a null timeline");
}

TEST_F(ClippingTest, ARangeStartingBeforeZeroShiftsRightAndMayCollide) {
  // The boxes touch, covering 0 to 10 and 10 to 20. A range starting at −10 asks for a shift of
  // +10, which puts the first copy on 10 to 20 while the second is still there.
  boxAt(first, 0, 10);
  boxAt(first, 10, 10);
  // Moving the earliest copy right by 10 first lands it on the second one.
  EXPECT_EQ(exactRefusal<CollisionException>(
                [&] { Clipping(timeline, Range<OrvTime>(-10, 100), {first}, "early", true); }),
            "Collision exception.");
}

TEST_F(ClippingTest, DescribesItsTrackPositionsInAddressOrder) {
  auto const a = GenericTrack::create(project);
  auto const b = GenericTrack::create(project);
  // This constructor takes the positions as given: neither track is in the timeline passed with
  // them, and both are still found.
  Clipping const clipping("given", Timeline::create(project), {{a, 4}, {b, 7}}, project);
  EXPECT_EQ(clipping.trackPosition(a), 4);
  EXPECT_EQ(clipping.trackPosition(b), 7);

  // Addresses differ from run to run, so the expected order is worked out here. std::less gives a
  // total order even for pointers to unrelated objects, which the plain operator does not promise.
  bool const aFirst = std::less<>()(a.get(), b.get());
  std::ostringstream lines;
  lines << '\t' << static_cast<void const*>(aFirst ? a.get() : b.get()) << " - "
        << (aFirst ? "4" : "7") << '\n'
        << '\t' << static_cast<void const*>(aFirst ? b.get() : a.get()) << " - "
        << (aFirst ? "7" : "4") << '\n';
  EXPECT_EQ(clipping.description(), "Clipping\ntrack positions:\n" + lines.str());
}

TEST_F(ClippingTest, WritesItsTimelineTwoLevelsDeeperAndNothingElse) {
  // Built from the project alone, the clipping makes an empty timeline of its own instead of
  // leaving it null.
  Clipping const empty{std::weak_ptr<ThreadSafe>(project)};
  ASSERT_NE(empty.timeline(), nullptr);
  EXPECT_EQ(empty.timeline()->numTracks(), 0);
  EXPECT_EQ(empty.timeline()->projectMutex().lock(), project);

  // The timeline's own document, numbered after the clipping and indented by two.
  std::string const timelineText = writeXml(
      *empty.timeline(), [&](XMLOptions& options) { empty.xmlIdent(options); }, 2);
  // Confirms the indentation and the number in the expected text itself; the comparison below
  // could otherwise pass with both sides wrong in the same way.
  EXPECT_EQ(timelineText.substr(0, 20), "  <Timeline id=\"2\"  ");
  EXPECT_EQ(writeXml(empty), "<Clipping id=\"1\"  >\n" + timelineText + "</Clipping>\n");

  // With a null timeline there is nothing to nest, so the element closes itself. The description
  // "blank" does not appear in the output.
  Clipping const blank("blank", nullptr, {}, project);
  EXPECT_EQ(writeXml(blank), "<Clipping id=\"1\"  />\n");
}

}  // namespace
}  // namespace Orvanta
