/*
 * Checks the editor of time-based media, where the track and media ranges are tied by the scalar:
 * the media duration is the track duration divided by it. A trim works out both ranges anew, keeps
 * the other edge in place and must fit the source's limits, 64-bit track time and the rounding
 * that a later restore depends on. A refused trim throws and changes nothing. A restore instead
 * judges a saved state by the limits saved with it.
 */
#include "orvanta/media/editors/RationalTemporalEditor.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/core/MediaState.h"
#include "support/media/TestMedia.h"
#include "support/text/Limits.h"

namespace Orvanta {
namespace {

using testing::kLargest;
using testing::kSmallest;
using testing::TestMedia;
using testing::TestTiming;

SafeRational rational(long long numerator, long long denominator = 1) {
  return SafeRational(numerator, denominator);
}

// A time-based media with the given timing, its editor, and the ranges the editor edits.
struct TemporalSetup {
  // The media is declared before the editor because members are initialised in order of
  // declaration and the editor takes the media's pointer. Track and range are copies of the
  // timing, which a test passes to the editor by pointer.
  explicit TemporalSetup(TestTiming const& timing)
      : media(std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, timing)),
        editor(media.get()),
        track(timing.track),
        range(timing.media) {}

  std::shared_ptr<TestMedia> media;
  RationalTemporalEditor editor;
  Range<OrvTime> track;
  Range<SafeRational> range;
};

// Track (0, 100), media (0, 100), scalar 1, limits 0 and 100.
TestTiming hundred() {
  return TestTiming{};
}

// A positive offset shortens at either edge and a negative one lengthens, so 99 leaves one unit
// and is the longest trim taken here.
TEST(RationalTemporalEditor, ChecksTrimsAgainstTheSpanOfTheSource) {
  TemporalSetup t(hundred());
  struct Case {
    OrvTime offset;
    bool start;
    bool end;
  };
  // -1: 101 units exceed the span; 0: the end limit is 0; 100: nothing would be left;
  // -5 at the start: the media start would fall before the minimum.
  for (Case const c :
       {Case{-1, false, false}, Case{0, true, true}, Case{10, true, true}, Case{99, true, true},
        Case{100, false, false}, Case{101, false, false}, Case{-5, false, false}}) {
    EXPECT_EQ(t.editor.validTrimStart(c.offset, t.track, t.range), c.start) << c.offset;
    EXPECT_EQ(t.editor.validTrimEnd(c.offset, t.track, t.range), c.end) << c.offset;
  }
}

TEST(RationalTemporalEditor, TrimStartMovesTheMediaStartAndKeepsItsEnd) {
  TemporalSetup t(hundred());
  t.editor.trimStart(10, &t.track, &t.range);

  EXPECT_EQ(t.track, Range<OrvTime>(10, 90));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(10), rational(90)));
  // The start may go back over the 10 media units it gave up, while the end already lies on the
  // maximum and has no room.
  EXPECT_EQ(t.editor.trimStartLimit(t.track, t.range, rational(1), rational(0)), -10);
  EXPECT_EQ(t.editor.trimEndLimit(t.track, t.range, rational(1), rational(100)), 0);
}

TEST(RationalTemporalEditor, TrimEndMovesTheMediaEndAtTheMediaSpeed) {
  TestTiming timing;
  timing.track = Range<OrvTime>(0, 60);
  timing.media = Range<SafeRational>(rational(10), rational(30));
  timing.scalar = rational(2);
  TemporalSetup t(timing);

  // The media ends at 10 + 30 = 40, so 60 units remain up to 100, worth 120 track units at scalar
  // 2. At the start 10 units remain, worth 20. The limits are negative because lengthening is.
  EXPECT_EQ(t.editor.trimEndLimit(t.track, t.range, rational(2), rational(100)), -120);
  EXPECT_EQ(t.editor.trimStartLimit(t.track, t.range, rational(2), rational(0)), -20);
  t.editor.trimEnd(-120, &t.track, &t.range);
  EXPECT_EQ(t.track, Range<OrvTime>(0, 180));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(10), rational(90)));
  EXPECT_FALSE(t.editor.validTrimEnd(-1, t.track, t.range));

  // Of 180 track units 9 are left, and 9/2 is kept as an exact fraction instead of being rounded
  // to a whole media unit.
  t.editor.trimEnd(171, &t.track, &t.range);
  EXPECT_EQ(t.range, Range<SafeRational>(rational(10), rational(9, 2)));
}

TEST(RationalTemporalEditor, RefusedTrimsThrowAndChangeNothing) {
  TemporalSetup t(hundred());
  try {
    t.editor.trimStart(100, &t.track, &t.range);
    FAIL() << "trimStart(100) was accepted";
  } catch (ValueException<OrvTime> const& e) {
    EXPECT_STREQ(e.what(), "invalid media trim start offset");
    EXPECT_EQ(e.value(), 100);
  }
  try {
    t.editor.trimEnd(-1, &t.track, &t.range);
    FAIL() << "trimEnd(-1) was accepted";
  } catch (ValueException<OrvTime> const& e) {
    EXPECT_STREQ(e.what(), "invalid media trim end offset");
    EXPECT_EQ(e.value(), -1);
  }
  EXPECT_EQ(t.track, Range<OrvTime>(0, 100));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(0), rational(100)));
}

TEST(RationalTemporalEditor, AnUnlimitedSourceHasNoLimits) {
  TestTiming timing;
  // The extreme 64-bit values as bounds stand for a source without limits, and the limit methods
  // then answer with the smallest time.
  timing.minMediaStart = rational(kSmallest);
  timing.maxMediaEnd = rational(kLargest);
  TemporalSetup t(timing);

  EXPECT_EQ(t.editor.trimEndLimit(t.track, t.range, rational(1), rational(kLargest)), kSmallest);
  EXPECT_EQ(t.editor.trimStartLimit(t.track, t.range, rational(1), rational(kSmallest)), kSmallest);
  EXPECT_TRUE(t.editor.validTrimEnd(-1000, t.track, t.range));
  EXPECT_TRUE(t.editor.validTrimStart(-1000, t.track, t.range));
  t.editor.trimStart(-1000, &t.track, &t.range);
  EXPECT_EQ(t.range, Range<SafeRational>(rational(-1000), rational(1100)));
}

TEST(RationalTemporalEditor, AnOffsetBeyondSixtyFourBitsIsRefused) {
  TestTiming timing;
  timing.minMediaStart = rational(kSmallest);
  timing.maxMediaEnd = rational(kLargest);
  TemporalSetup t(timing);

  // Taking the smallest time from a duration of 100 gives 100 + 2^63, more than 64 bits hold, so
  // the offset is refused even without source limits.
  EXPECT_FALSE(t.editor.validTrimEnd(kSmallest, t.track, t.range));
  EXPECT_FALSE(t.editor.validTrimStart(kSmallest, t.track, t.range));
  EXPECT_THROW(t.editor.trimEnd(kSmallest, &t.track, &t.range), ValueException<OrvTime>);

  // A source without limits still ends its media within 64-bit track time.
  TestTiming atTheEdges = timing;
  for (Range<OrvTime> const& edge :
       {Range<OrvTime>(kLargest - 100, 100), Range<OrvTime>(kSmallest + 5, 100)}) {
    atTheEdges.track = edge;
    TemporalSetup e(atTheEdges);
    bool const late = edge.start > 0;
    // Only the edge next to the end of 64-bit time refuses. The late track ends at the largest
    // time, so one more unit is too many; the early one starts 5 above the smallest, so 6 are. The
    // other track takes the same offset.
    EXPECT_EQ(e.editor.validTrimEnd(-1, e.track, e.range), !late);
    EXPECT_EQ(e.editor.validTrimStart(-6, e.track, e.range), late);
    try {
      if (late) {
        e.editor.trimEnd(-1, &e.track, &e.range);
      } else {
        e.editor.trimStart(-6, &e.track, &e.range);
      }
      ADD_FAILURE() << "accepted";
    } catch (ValueException<OrvTime> const& refusal) {
      EXPECT_STREQ(refusal.what(),
                   late ? "invalid media trim end offset" : "invalid media trim start offset");
    }
    EXPECT_EQ(e.track, edge);
    EXPECT_EQ(e.range, atTheEdges.media);
  }
}

// An unlimited source at 7/3: trimmed by -2^62 at either edge, its new media duration is no
// exact 64-bit rational, and the approximation would not round back to the new track duration:
// a timing no undo could put back. A trim of a thousand units is exact and taken.
TEST(RationalTemporalEditor, ATrimThatNoUndoCouldRestoreIsRefused) {
  TestTiming timing;
  timing.track = Range<OrvTime>(0, 70);
  timing.media = Range<SafeRational>(rational(0), rational(30));
  timing.scalar = rational(7, 3);
  timing.minMediaStart = rational(kSmallest);
  timing.maxMediaEnd = rational(kLargest);
  TemporalSetup t(timing);
  // Half the smallest time is -2^62. The track duration would become 2^62 + 70 and the media
  // duration 3/7 of that, a fraction in lowest terms whose numerator is above 2^63.
  OrvTime const huge = kSmallest / 2;

  EXPECT_FALSE(t.editor.validTrimStart(huge, t.track, t.range));
  EXPECT_FALSE(t.editor.validTrimEnd(huge, t.track, t.range));
  for (bool const atStart : {true, false}) {
    try {
      if (atStart) {
        t.editor.trimStart(huge, &t.track, &t.range);
      } else {
        t.editor.trimEnd(huge, &t.track, &t.range);
      }
      ADD_FAILURE() << "accepted";
    } catch (ValueException<OrvTime> const& refusal) {
      EXPECT_STREQ(refusal.what(),
                   atStart ? "invalid media trim start offset" : "invalid media trim end offset");
      EXPECT_EQ(refusal.value(), huge);
    }
    EXPECT_EQ(t.track, timing.track);
    EXPECT_EQ(t.range, timing.media);
  }

  // The media start becomes -1000 · 3/7 = -3000/7 and the duration 1070 · 3/7 = 3210/7, which
  // together end at 210/7 = 30 as before.
  t.editor.trimStart(-1000, &t.track, &t.range);
  EXPECT_EQ(t.track, Range<OrvTime>(-1000, 1070));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(-3000, 7), rational(3210, 7)));
}

TEST(RationalTemporalEditor, ValuesNearABoundAreStoredAsTheBound) {
  // A media start 1/1000000000 above the minimum snaps to the minimum.
  TestTiming nearStart;
  nearStart.track = Range<OrvTime>(0, 50);
  nearStart.media = Range<SafeRational>(rational(1, 1000000000), rational(50));
  TemporalSetup start(nearStart);
  // Even a trim by 0 works out the media range again and stores it, which is how the snap shows.
  start.editor.trimStart(0, &start.track, &start.range);
  EXPECT_EQ(start.range.start, rational(0));

  // A new media duration 1/1000000000 below the span snaps to the span.
  TestTiming nearSpan;
  nearSpan.media = Range<SafeRational>(rational(0), rational(99999999999, 1000000000));
  // With this scalar 100 track units come to exactly 99.999999999 of media, so the timing is
  // consistent and yet falls 1/1000000000 short of the span of 100.
  nearSpan.scalar = rational(100000000000, 99999999999);
  TemporalSetup span(nearSpan);
  span.editor.trimEnd(0, &span.track, &span.range);
  EXPECT_EQ(span.range.duration, rational(100));
}

TEST(RationalTemporalEditor, MoveChangesTheTrackStartOnly) {
  TemporalSetup t(hundred());
  t.editor.move(-30, &t.track, &t.range);
  EXPECT_EQ(t.track, Range<OrvTime>(-30, 100));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(0), rational(100)));
}

// The timing of a restored state, built field by field.
std::shared_ptr<MediaState> stateOf(Range<OrvTime> track, Range<SafeRational> range,
                                    SafeRational scalar) {
  TestTiming timing;
  timing.track = track;
  timing.media = range;
  timing.scalar = scalar;
  timing.minMediaStart = rational(0);
  timing.maxMediaEnd = rational(10);
  TestMedia media(TestMedia::Kind::TimeBased, timing);
  return std::make_shared<MediaState>(&media);
}

TEST(RationalTemporalEditor, RestoreChecksTheStateAgainstItsOwnLimits) {
  TemporalSetup t(hundred());
  SafeRational scalar = rational(1);
  SafeRational minimum = rational(0);
  SafeRational maximum = rational(100);

  // Fifteen track units at 3/2 use 10 of media, so the state is consistent. The restore also
  // brings the state's maximum of 10 in place of 100.
  t.editor.restoreState(&t.track, &t.range, &scalar, &minimum, &maximum,
                        stateOf({0, 15}, {rational(0), rational(10)}, rational(3, 2)));
  EXPECT_EQ(t.track, Range<OrvTime>(0, 15));
  EXPECT_EQ(t.range, Range<SafeRational>(rational(0), rational(10)));
  EXPECT_EQ(scalar, rational(3, 2));
  EXPECT_EQ(minimum, rational(0));
  EXPECT_EQ(maximum, rational(10));

  struct Case {
    std::shared_ptr<MediaState> state;
    char const* message;
    SafeRational value;
  };
  // Each state breaks one rule and keeps the others: a start of -1, an end of 11 over 10, and 10 ·
  // 3/2 = 15 against a track of 14. The exception carries the value at fault.
  for (Case const& c : {
           Case{stateOf({0, 10}, {rational(-1), rational(10)}, rational(1)),
                "restored mediaRange start is less than minimum", rational(-1)},
           Case{stateOf({0, 11}, {rational(0), rational(11)}, rational(1)),
                "restored mediaRange end is greater than maximum", rational(11)},
           Case{stateOf({0, 14}, {rational(0), rational(10)}, rational(3, 2)),
                "restored scalar is inconsistent with restored ranges", rational(3, 2)},
       }) {
    try {
      t.editor.restoreState(&t.track, &t.range, &scalar, &minimum, &maximum, c.state);
      ADD_FAILURE() << "restored: " << c.message;
    } catch (ValueException<SafeRational const> const& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.value(), c.value);
    }
    // These are still the values of the good restore above, so a refused state is rejected without
    // leaving part of itself behind.
    EXPECT_EQ(t.track, Range<OrvTime>(0, 15));
    EXPECT_EQ(scalar, rational(3, 2));
    EXPECT_EQ(maximum, rational(10));
  }

  try {
    t.editor.restoreState(&t.track, &t.range, &scalar, &minimum, &maximum, nullptr);
    ADD_FAILURE() << "restored a null state";
  } catch (OrvantaException const& e) {
    EXPECT_STREQ(e.what(), "attempting to restore a null media state");
  }
}

}  // namespace
}  // namespace Orvanta
