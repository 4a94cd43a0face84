/*
 * Runs the still editor that takes its media range in doubles and keeps its sum in whole track
 * time. Trims and moves go straight to the track range, an optional sum gathers the offsets of
 * start trims, and the media range is passed along but stays the same. An offset that would give a
 * negative duration or leave 64-bit time is refused with an exception, and track and sum keep
 * their values.
 */
#include "orvanta/media/editors/StaticEditor.h"

#include <gtest/gtest.h>

#include "orvanta/foundation/ValueException.h"
#include "support/media/TestMedia.h"
#include "support/text/Limits.h"

namespace Orvanta {
namespace {

using testing::kLargest;
using testing::kSmallest;
using testing::TestMedia;
using testing::TestTiming;

TEST(StaticEditor, TrimsDownToNothingAndLeavesTheMediaRange) {
  TestMedia still(TestMedia::Kind::Still, TestTiming{});
  OrvTime sum = 0;
  StaticEditor editor(&still, &sum);
  Range<OrvTime> track(100, 50);
  Range<double> range(0.0, 1.0);

  editor.trimStart(20, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(120, 30));
  EXPECT_EQ(sum, 20);
  // The sum is signed and runs on: 20 - 220 = -200, while the duration grows from 30 to 250.
  editor.trimStart(-220, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(-100, 250));
  EXPECT_EQ(sum, -200);
  // Cutting all 250 units leaves an empty track at -100, which the move then brings to 0.
  editor.trimEnd(250, &track, &range);
  editor.move(100, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(0, 0));
  EXPECT_EQ(range, Range<double>(0.0, 1.0));

  EXPECT_TRUE(editor.validTrimStart(-1000, track, range));
  EXPECT_TRUE(editor.validTrimEnd(-1000, track, range));
  EXPECT_EQ(editor.trimStartLimit(track, range, 1.0, 0.0), kSmallest);
  EXPECT_EQ(editor.trimEndLimit(track, range, 1.0, 1.0), kSmallest);
}

TEST(StaticEditor, RefusesATrimThatLeavesANegativeLengthOrATimeBeyondSixtyFourBits) {
  struct Case {
    char const* what;
    Range<OrvTime> track;
    bool atStart;
    OrvTime offset;
  };
  // An offset of 30 would empty a box 30 long and pass, so 31 is the smallest that fails. The last
  // box ends exactly at the largest time and can't grow by even one unit.
  Case const cases[] = {
      {"past the end", {100, 30}, false, 31},
      {"past the end from the start", {100, 30}, true, 31},
      {"by the smallest time", {100, 30}, false, kSmallest},
      {"the end past the largest time", {kLargest - 30, 30}, false, -1},
  };
  TestMedia still(TestMedia::Kind::Still, TestTiming{});
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    OrvTime sum = 7;
    StaticEditor editor(&still, &sum);
    Range<OrvTime> track = c.track;
    Range<double> range(0.0, 1.0);
    EXPECT_FALSE(c.atStart ? editor.validTrimStart(c.offset, track, range)
                           : editor.validTrimEnd(c.offset, track, range));
    try {
      if (c.atStart) {
        editor.trimStart(c.offset, &track, &range);
      } else {
        editor.trimEnd(c.offset, &track, &range);
      }
      ADD_FAILURE() << "accepted";
    } catch (ValueException<OrvTime> const& refusal) {
      EXPECT_STREQ(refusal.what(),
                   c.atStart ? "invalid media trim start offset" : "invalid media trim end offset");
      EXPECT_EQ(refusal.value(), c.offset);
    }
    EXPECT_EQ(track, c.track);
    EXPECT_EQ(sum, 7);
  }
}

TEST(StaticEditor, WithoutASumOnlyTheTrackRangeChanges) {
  TestMedia still(TestMedia::Kind::Still, TestTiming{});
  StaticEditor editor(&still, nullptr);
  Range<OrvTime> track(100, 50);
  Range<double> range(0.0, 1.0);
  editor.trimStart(20, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(120, 30));
}

}  // namespace
}  // namespace Orvanta
