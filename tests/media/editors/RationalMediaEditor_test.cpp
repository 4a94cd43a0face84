#include "orvanta/media/editors/RationalMediaEditor.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <limits>
#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/RationalStaticEditor.h"
#include "orvanta/media/editors/RationalTemporalEditor.h"
#include "support/media/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

TestTiming threeUnits() {
  TestTiming timing;
  timing.track = Range<OrvTime>(20, 3);
  timing.media = Range<SafeRational>(SafeRational(4), SafeRational(3));
  return timing;
}

TEST(RationalMediaEditor, StretchTakesTheNearestWholeUnitSpeed) {
  TestMedia media(TestMedia::Kind::TimeBased, threeUnits());
  RationalTemporalEditor editor(&media);
  Range<OrvTime> track(20, 3);
  Range<SafeRational> range(SafeRational(4), SafeRational(3));
  SafeRational scalar(1);

  // 3 × 3/2 = 9/2 rounds to 5 units, so the speed is 5/3.
  EXPECT_EQ(editor.stretch(SafeRational(3, 2), &track, &range, &scalar), SafeRational(5, 3));
  EXPECT_EQ(scalar, SafeRational(5, 3));
  EXPECT_EQ(track, Range<OrvTime>(20, 5));
  EXPECT_EQ(range, Range<SafeRational>(SafeRational(4), SafeRational(3)));
}

TEST(RationalMediaEditor, StretchToNothingIsRefused) {
  TestMedia still(TestMedia::Kind::Still, threeUnits());
  RationalStaticEditor editor(&still, nullptr);
  Range<OrvTime> track(20, 3);
  Range<SafeRational> range(SafeRational(4), SafeRational(3));
  SafeRational scalar(1);

  try {
    editor.stretch(SafeRational(1, 10), &track, &range, &scalar);
    FAIL() << "a stretch to 0 units was accepted";
  } catch (ValueException<double> const& e) {
    EXPECT_STREQ(e.what(), "invalid duration after media stretch (<=0)");
    EXPECT_EQ(e.value(), 0.1);
  }
  EXPECT_EQ(track, Range<OrvTime>(20, 3));
  EXPECT_EQ(scalar, SafeRational(1));
}

// A still near the end of the time line, stretched tenfold, would end past it.
TEST(RationalMediaEditor, StretchPastTheLargestTimeIsRefused) {
  TestTiming late = threeUnits();
  late.track.start = std::numeric_limits<OrvTime>::max() - 20;
  TestMedia still(TestMedia::Kind::Still, late);
  RationalStaticEditor editor(&still, nullptr);
  Range<OrvTime> track = late.track;
  Range<SafeRational> range = late.media;
  SafeRational scalar(1);

  try {
    editor.stretch(SafeRational(10), &track, &range, &scalar);
    FAIL() << "a stretch past the largest time was accepted";
  } catch (ValueException<double> const& e) {
    EXPECT_STREQ(e.what(), "invalid media stretch scalar");
    EXPECT_EQ(e.value(), 10.0);
  }
  EXPECT_EQ(track, late.track);
  EXPECT_EQ(scalar, SafeRational(1));
  // Up to the largest time itself it is taken.
  EXPECT_EQ(editor.stretch(SafeRational(20, 3), &track, &range, &scalar), SafeRational(20, 3));
  EXPECT_EQ(track.end(), std::numeric_limits<OrvTime>::max());
}

// A media duration a little off its track duration over the scalar (as a snap to a bound
// leaves one) still restores, but stretched by 3/2 it would round to 16 units against a track
// of 15, which no undo could put back.
TEST(RationalMediaEditor, ATimeBasedStretchThatNoUndoCouldRestoreIsRefused) {
  TestTiming off;
  off.track = Range<OrvTime>(0, 10);
  off.media = Range<SafeRational>(SafeRational(0), SafeRational(31, 3));
  TestMedia media(TestMedia::Kind::TimeBased, off);
  RationalTemporalEditor editor(&media);
  Range<OrvTime> track = off.track;
  Range<SafeRational> range = off.media;
  SafeRational scalar(1);

  try {
    editor.stretch(SafeRational(3, 2), &track, &range, &scalar);
    FAIL() << "an unrestorable stretch was accepted";
  } catch (ValueException<double> const& e) {
    EXPECT_STREQ(e.what(), "invalid media stretch scalar");
    EXPECT_EQ(e.value(), 1.5);
  }
  EXPECT_EQ(track, off.track);
  EXPECT_EQ(scalar, SafeRational(1));
  // A stretch whose media duration still rounds to the new track duration is taken.
  EXPECT_EQ(editor.stretch(SafeRational(6, 5), &track, &range, &scalar), SafeRational(6, 5));
  EXPECT_EQ(track, Range<OrvTime>(0, 12));
}

TEST(RationalMediaEditor, StretchOfAnEmptyMediaDividesByZero) {
  TestTiming empty = threeUnits();
  empty.track.duration = 0;
  TestMedia media(TestMedia::Kind::TimeBased, empty);
  RationalTemporalEditor editor(&media);
  Range<OrvTime> track(20, 0);
  Range<SafeRational> range;
  SafeRational scalar(1);
  EXPECT_THROW(editor.stretch(SafeRational(2), &track, &range, &scalar), boost::bad_rational);
  EXPECT_EQ(scalar, SafeRational(1));
}

}  // namespace
}  // namespace Orvanta
