#include "orvanta/media/editors/RationalMediaEditor.h"

#include <gtest/gtest.h>

#include <boost/rational.hpp>
#include <memory>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/RationalStaticEditor.h"
#include "orvanta/media/editors/RationalTemporalEditor.h"
#include "support/TestMedia.h"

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
