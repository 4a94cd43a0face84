/*
 * Checks that editing a still changes its track range and, where the caller supplies one, the
 * running sum of start trims, while the media range handed in keeps its value and trims are valid
 * down to the smallest time.
 */
#include "orvanta/media/StaticEditor.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

TEST(StaticEditor, AcceptsEveryTrimAndLeavesTheMediaRange) {
  TestMedia still(TestMedia::Kind::Still, TestTiming{});
  OrvTime sum = 0;
  StaticEditor editor(&still, &sum);
  Range<OrvTime> track(100, 50);
  Range<double> range(0.0, 1.0);

  editor.trimStart(20, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(120, 30));
  EXPECT_EQ(sum, 20);
  editor.trimStart(-220, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(-100, 250));
  EXPECT_EQ(sum, -200);
  // Cutting 300 off a duration of 250 leaves -50, and the move takes the start from -100 to 0. The
  // negative duration is kept as it is, neither refused nor clamped.
  editor.trimEnd(300, &track, &range);
  editor.move(100, &track, &range);
  EXPECT_EQ(track, Range<OrvTime>(0, -50));
  EXPECT_EQ(range, Range<double>(0.0, 1.0));

  OrvTime const smallest = std::numeric_limits<OrvTime>::min();
  EXPECT_TRUE(editor.validTrimStart(smallest, track, range));
  EXPECT_TRUE(editor.validTrimEnd(smallest, track, range));
  EXPECT_EQ(editor.trimStartLimit(track, range, 1.0, 0.0), smallest);
  EXPECT_EQ(editor.trimEndLimit(track, range, 1.0, 1.0), smallest);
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
