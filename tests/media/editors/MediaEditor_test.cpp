/*
 * Checks the stretch step that the temporal and still editors share. The caller passes its own
 * track range, media range and scalar, and a successful stretch writes the new duration and scalar
 * through those pointers and returns the speed reached. The media is asked which speed is
 * possible, while the duration is scaled from the caller's values, so the tests can let the two
 * differ. A refused stretch throws and leaves the track and scalar as they were.
 */
#include "orvanta/media/editors/MediaEditor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orvanta/foundation/ValueException.h"
#include "orvanta/media/editors/StaticEditor.h"
#include "orvanta/media/editors/TemporalEditor.h"
#include "support/media/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

// The start of 40 is not 0, so a stretch that moved the start would show in a comparison of whole
// ranges.
TestTiming trackOf(OrvTime duration, SafeRational scalar = SafeRational(1)) {
  TestTiming timing;
  timing.track = Range<OrvTime>(40, duration);
  timing.scalar = scalar;
  return timing;
}

TEST(MediaEditor, StretchScalesTheTrackDuration) {
  TestMedia media(TestMedia::Kind::TimeBased, trackOf(3));
  TemporalEditor editor(&media);
  Range<OrvTime> track(40, 3);
  Range<double> range(0.0, 3.0);
  double scalar = 1.0;

  // 3 units times 2.0 / 1.0 gives 6; the media range stays, since the same content plays over a
  // longer track.
  EXPECT_EQ(editor.stretch(2.0, &track, &range, &scalar), 2.0);
  EXPECT_EQ(scalar, 2.0);
  EXPECT_EQ(track, Range<OrvTime>(40, 6));
  EXPECT_EQ(range, Range<double>(0.0, 3.0));
}

TEST(MediaEditor, StretchRoundsHalvesUp) {
  // The media finds the speed 1.5 for a track of 2 units; the editor scales its own track of
  // 5 units, at the current speed given.
  TestMedia media(TestMedia::Kind::Still, trackOf(2));
  ASSERT_EQ(media.findScalar(1.5), 1.5);
  StaticEditor editor(&media, nullptr);
  Range<double> range;

  // 5 * 1.5 / 1.0 is exactly 7.5 and goes up to 8; dividing by 1.0000001 instead gives just under
  // 7.5, which goes down to 7.
  for (auto const& [current, expected] : {std::pair{1.0, 8}, std::pair{1.0000001, 7}}) {
    Range<OrvTime> track(0, 5);
    double scalar = current;
    editor.stretch(1.5, &track, &range, &scalar);
    EXPECT_EQ(track.duration, expected) << current;
    EXPECT_EQ(scalar, 1.5);
  }
}

TEST(MediaEditor, StretchToOneSetsTheScalarToExactlyOne) {
  // Ten units at 3/2 cannot play at speed 1 in whole units: the nearest speed is 1.05.
  TestMedia media(TestMedia::Kind::TimeBased, trackOf(10, SafeRational(3, 2)));
  ASSERT_EQ(media.findScalar(1.0), 1.05);
  TemporalEditor editor(&media);
  Range<OrvTime> track(40, 10);
  Range<double> range;
  double scalar = 1.5;

  EXPECT_EQ(editor.stretch(1.0, &track, &range, &scalar), 1.0);
  EXPECT_EQ(scalar, 1.0);
  // 10 / 1.5 is about 6.67, which rounds to 7 units; 7 units would really mean 1.5 * 7 / 10 =
  // 1.05, yet the scalar is set to 1.
  EXPECT_EQ(track.duration, 7);
}

TEST(MediaEditor, StretchKeepsDurationsBeyondThirtyTwoBits) {
  // The 1 is made an OrvTime before the shift, because shifting a 32 bit int by 32 is undefined.
  OrvTime const big = OrvTime{1} << 32;
  TestMedia media(TestMedia::Kind::TimeBased, trackOf(big));
  TemporalEditor editor(&media);
  Range<OrvTime> track(40, big);
  Range<double> range;
  double scalar = 1.0;
  editor.stretch(2.0, &track, &range, &scalar);
  EXPECT_EQ(track.duration, 2 * big);
}

TEST(MediaEditor, StretchToNothingIsRefused) {
  TestMedia media(TestMedia::Kind::TimeBased, trackOf(3));
  TemporalEditor editor(&media);
  Range<double> range;
  // 0.1 rounds to 0 units; a current scalar of 0 makes the duration infinite.
  for (double const current : {1.0, 0.0}) {
    Range<OrvTime> track(40, 3);
    double scalar = current;
    // At a scalar of 1 the speed 2.0 would give 6 units and be accepted, so in the second round
    // the scalar of 0 alone causes the refusal. In the first, 3 * 0.1 = 0.3 is too short.
    double const wanted = current == 0.0 ? 2.0 : 0.1;
    try {
      editor.stretch(wanted, &track, &range, &scalar);
      ADD_FAILURE() << "stretch(" << wanted << ") was accepted";
    } catch (ValueException<double> const& e) {
      EXPECT_STREQ(e.what(), "invalid duration after media stretch (<=0)");
      EXPECT_EQ(e.value(), wanted);
    }
    EXPECT_EQ(track, Range<OrvTime>(40, 3));
    EXPECT_EQ(scalar, current);
  }
}

}  // namespace
}  // namespace Orvanta
