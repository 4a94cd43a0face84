/*
 * Checks how the editor of a still trims, moves and restores timing held in rationals. The tests
 * hand an editor a TestMedia of kind Still and a pointer to a sum, which may be null, then pass it
 * the track and media ranges to edit in place. A start trim also adds its offset, divided by the
 * scalar, to the sum, while the media range stays as it was. Refused trims must leave ranges and
 * sum alone, whereas a restore takes over what the state holds unchecked.
 */
#include "orvanta/media/editors/RationalStaticEditor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaState.h"
#include "orvanta/media/core/StaticMediaState.h"
#include "support/media/TestMedia.h"
#include "support/text/Limits.h"

namespace Orvanta {
namespace {

using testing::kLargest;
using testing::kSmallest;
using testing::TestMedia;
using testing::TestTiming;

// Fifty track units at scalar 2 would use 25 units of media, yet the media range is 1 long. A
// still is allowed this mismatch, and the restore test relies on it.
TestTiming stillTiming() {
  TestTiming timing;
  timing.track = Range<OrvTime>(100, 50);
  timing.media = Range<SafeRational>(SafeRational(0), SafeRational(1));
  timing.scalar = SafeRational(2);
  timing.minMediaStart = SafeRational(0);
  timing.maxMediaEnd = SafeRational(1);
  return timing;
}

TEST(RationalStaticEditor, TrimsDownToNothingAndLeavesTheMediaRange) {
  TestMedia still(TestMedia::Kind::Still, stillTiming());
  RationalTime sum(3);
  RationalStaticEditor editor(&still, &sum);
  Range<OrvTime> track(100, 50);
  Range<SafeRational> range(SafeRational(0), SafeRational(1));

  // At scalar 2, ten track units are five units of source time.
  editor.trimStart(10, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(110, 40));
  EXPECT_EQ(sum, RationalTime(8));
  // A negative offset lengthens: the start goes from 110 to -90 and the duration from 40 to 240,
  // while the sum falls by 200/2 = 100, from 8 to -92.
  editor.trimStart(-200, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(-90, 240));
  EXPECT_EQ(sum, RationalTime(-92));
  // Trimming off the whole duration is allowed and leaves an empty range at -90.
  editor.trimEnd(240, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(-90, 0));
  editor.move(90, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(0, 0));
  EXPECT_EQ(range, Range<SafeRational>(SafeRational(0), SafeRational(1)));

  EXPECT_TRUE(editor.validTrimStart(-1000, track, range));
  EXPECT_TRUE(editor.validTrimEnd(-1000, track, range));
  // The smallest 64-bit time serves as the answer for no limit, so neither media bound holds a
  // still back.
  EXPECT_EQ(editor.trimStartLimit(track, range, SafeRational(2), SafeRational(0)), kSmallest);
  EXPECT_EQ(editor.trimEndLimit(track, range, SafeRational(2), SafeRational(1)), kSmallest);
}

TEST(RationalStaticEditor, RefusesATrimThatLeavesANegativeLengthOrATimeBeyondSixtyFourBits) {
  struct Case {
    char const* what;
    Range<OrvTime> track;
    bool atStart;
    OrvTime offset;
  };
  // The last two boxes touch the ends of 64-bit time. One ends exactly at the largest value, so a
  // single unit more overflows; the other starts 5 above the smallest, so 6 units earlier
  // underflow.
  Case const cases[] = {
      {"past the end of a box 30 long", {100, 30}, false, 40},
      {"past the end from the start", {100, 30}, true, 31},
      {"at the end by the smallest time", {100, 30}, false, kSmallest},
      {"at the start by the smallest time", {100, 30}, true, kSmallest},
      {"the end past the largest time", {kLargest - 30, 30}, false, -1},
      {"the start before the smallest time", {kSmallest + 5, 30}, true, -6},
  };
  TestMedia still(TestMedia::Kind::Still, stillTiming());
  Range<SafeRational> const untouched(SafeRational(0), SafeRational(1));
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    RationalTime sum(3);
    RationalStaticEditor editor(&still, &sum);
    Range<OrvTime> track = c.track;
    Range<SafeRational> range = untouched;
    // The check and the trim have to agree, so each offset is asked about first and then tried.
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
    EXPECT_EQ(range, untouched);
    EXPECT_EQ(sum, RationalTime(3));
  }
}

TEST(RationalStaticEditor, WithoutASumOnlyTheTrackRangeChanges) {
  TestMedia still(TestMedia::Kind::Still, stillTiming());
  RationalStaticEditor editor(&still, nullptr);
  Range<OrvTime> track(100, 50);
  Range<SafeRational> range(SafeRational(0), SafeRational(1));
  editor.trimStart(20, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(120, 30));
}

TEST(RationalStaticEditor, RestoreCopiesWithoutChecksAndTakesTheSumOfAStillsState) {
  TestMedia still(TestMedia::Kind::Still, stillTiming());
  RationalTime sum(7);
  RationalStaticEditor editor(&still, &sum);
  Range<OrvTime> track;
  Range<SafeRational> range;
  SafeRational scalar;
  SafeRational minimum;
  SafeRational maximum;

  // A plain state: the timing is copied, the sum stays.
  editor.restoreState(&track, &range, &scalar, &minimum, &maximum,
                      std::make_shared<MediaState>(&still));
  EXPECT_EQ(track, Range<OrvTime>(100, 50));
  EXPECT_EQ(range, Range<SafeRational>(SafeRational(0), SafeRational(1)));
  EXPECT_EQ(scalar, SafeRational(2));
  EXPECT_EQ(maximum, SafeRational(1));
  EXPECT_EQ(sum, RationalTime(7));

  // A still's state, inconsistent as it is (duration 50 at scalar 2 of a media of 1): copied,
  // with its sum.
  editor.restoreState(&track, &range, &scalar, &minimum, &maximum,
                      std::make_shared<StaticMediaState>(&still, RationalTime(5, 2)));
  EXPECT_EQ(sum, RationalTime(5, 2));
  EXPECT_EQ(track, Range<OrvTime>(100, 50));
}

}  // namespace
}  // namespace Orvanta
