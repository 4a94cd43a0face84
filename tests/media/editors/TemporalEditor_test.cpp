/*
 * Tests the time-based editor whose media range is in doubles. A trim works out the media duration
 * as track duration over scalar, and a start trim then sets the media start so that the end stays
 * put. Division in doubles can miss a bound by a few ulps, so values very near one are stored as
 * the bound. Trims beyond the source or 64-bit track time throw and change nothing.
 */
#include "orvanta/media/editors/TemporalEditor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "support/media/TestMedia.h"
#include "support/text/Limits.h"

namespace Orvanta {
namespace {

using testing::kLargest;
using testing::kSmallest;
using testing::TestMedia;
using testing::TestTiming;

// Track (0, 100), media (0, 100), scalar 1, limits 0 and 100.
struct TemporalEditorHundred : ::testing::Test {
  TestMedia media{TestMedia::Kind::TimeBased, TestTiming{}};
  TemporalEditor editor{&media};
  Range<OrvTime> track{0, 100};
  Range<double> range{0.0, 100.0};
};

TEST_F(TemporalEditorHundred, ChecksTrimsAgainstTheLimitsOfTheSource) {
  struct Case {
    OrvTime offset;
    bool start;
    bool end;
  };
  // -1: 101 exceeds the maximum end; 100: nothing would be left; -5 at the start: the media
  // start would fall before the minimum.
  for (Case const c : {Case{-1, false, false}, Case{0, true, true}, Case{99, true, true},
                       Case{100, false, false}, Case{-5, false, false}}) {
    EXPECT_EQ(editor.validTrimStart(c.offset, track, range), c.start) << c.offset;
    EXPECT_EQ(editor.validTrimEnd(c.offset, track, range), c.end) << c.offset;
  }
}

TEST_F(TemporalEditorHundred, TrimStartMovesTheMediaStartAndKeepsItsEnd) {
  editor.trimStart(10, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(10, 90));
  EXPECT_EQ(range, Range<double>(10.0, 90.0));
  // The start trim gave up 10 media units, which is just the room there is to go back; the end
  // sits on the maximum of 100.
  EXPECT_EQ(editor.trimStartLimit(track, range, 1.0, 0.0), -10);
  EXPECT_EQ(editor.trimEndLimit(track, range, 1.0, 100.0), 0);

  editor.trimEnd(40, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(10, 50));
  EXPECT_EQ(range, Range<double>(10.0, 50.0));
  editor.move(-10, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(0, 50));
  EXPECT_EQ(range, Range<double>(10.0, 50.0));
}

TEST_F(TemporalEditorHundred, RefusedTrimsThrowAndChangeNothing) {
  try {
    editor.trimStart(-5, &track, &range);
    FAIL() << "trimStart(-5) was accepted";
  } catch (ValueException<OrvTime> const& e) {
    EXPECT_STREQ(e.what(), "invalid media trim start offset");
    EXPECT_EQ(e.value(), -5);
  }
  try {
    editor.trimEnd(100, &track, &range);
    FAIL() << "trimEnd(100) was accepted";
  } catch (ValueException<OrvTime> const& e) {
    EXPECT_STREQ(e.what(), "invalid media trim end offset");
    EXPECT_EQ(e.value(), 100);
  }
  EXPECT_EQ(track, Range<OrvTime>(0, 100));
  EXPECT_EQ(range, Range<double>(0.0, 100.0));
}

TEST(TemporalEditor, ValuesNearABoundAreStoredAsTheBound) {
  // Seven track units at scalar 0.6 are 11.666666666666668 in doubles, two ulps above the
  // media duration 35/3 (11.666666666666666).
  TestTiming timing;
  timing.track = Range<OrvTime>(0, 7);
  timing.media = Range<SafeRational>(SafeRational(0), SafeRational(35, 3));
  timing.scalar = SafeRational(3, 5);
  timing.maxMediaEnd = SafeRational(35, 3);
  TestMedia media(TestMedia::Kind::TimeBased, timing);
  double const thirtyFiveThirds = media.maxMediaEnd();
  // Without this difference the trim below would give the bound with no snapping at all, and the
  // test would prove nothing.
  ASSERT_NE(7.0 / media.scalar(), thirtyFiveThirds);

  TemporalEditor editor(&media);
  Range<OrvTime> track(0, 7);
  Range<double> range(0.0, thirtyFiveThirds);
  // A trim by 0 leaves the track alone but still works out the media duration as 7 / 0.6, which
  // lies just above the span and snaps to it.
  editor.trimEnd(0, &track, &range);
  EXPECT_EQ(range.duration, thirtyFiveThirds);

  // With room above, the duration stays unsnapped and the start, a few ulps below 0, snaps.
  timing.maxMediaEnd = SafeRational(100);
  TestMedia roomy(TestMedia::Kind::TimeBased, timing);
  TemporalEditor roomyEditor(&roomy);
  // The kept end is 35/3, so the new start is 11.666666666666666 - 11.666666666666668, slightly
  // below the minimum of 0.
  roomyEditor.trimStart(0, &track, &range);
  EXPECT_EQ(range.start, 0.0);
  EXPECT_EQ(range.duration, 7.0 / roomy.scalar());
}

TEST(TemporalEditor, AnUnlimitedSourceHasNoLimits) {
  TestTiming timing;
  timing.minMediaStart = SafeRational(std::numeric_limits<OrvTime>::min());
  timing.maxMediaEnd = SafeRational(std::numeric_limits<OrvTime>::max());
  TestMedia media(TestMedia::Kind::TimeBased, timing);
  TemporalEditor editor(&media);
  Range<OrvTime> const track(0, 100);
  Range<double> const range(0.0, 100.0);

  // The largest double and its negative as bounds stand for no limit, and the answer is the
  // smallest time. The valid methods take no bounds and go by those of the media, here the ends of
  // 64-bit time.
  EXPECT_EQ(editor.trimEndLimit(track, range, 1.0, DBL_MAX), kSmallest);
  EXPECT_EQ(editor.trimStartLimit(track, range, 1.0, -DBL_MAX), kSmallest);
  EXPECT_TRUE(editor.validTrimEnd(-1000, track, range));
  EXPECT_FALSE(editor.validTrimEnd(kSmallest, track, range));

  // Still within 64-bit track time.
  Range<OrvTime> late(kLargest - 100, 100);
  // This track already ends at the largest time, so lengthening by one unit overflows; the next
  // starts 5 above the smallest, so 6 units underflow.
  EXPECT_FALSE(editor.validTrimEnd(-1, late, range));
  Range<OrvTime> early(kSmallest + 5, 100);
  EXPECT_FALSE(editor.validTrimStart(-6, early, range));
  // Both refused trims get this one copy, so the final comparison covers each of them.
  Range<double> shown = range;
  EXPECT_THROW(editor.trimEnd(-1, &late, &shown), ValueException<OrvTime>);
  EXPECT_THROW(editor.trimStart(-6, &early, &shown), ValueException<OrvTime>);
  EXPECT_EQ(late, Range<OrvTime>(kLargest - 100, 100));
  EXPECT_EQ(early, Range<OrvTime>(kSmallest + 5, 100));
  EXPECT_EQ(shown, range);
}

}  // namespace
}  // namespace Orvanta
