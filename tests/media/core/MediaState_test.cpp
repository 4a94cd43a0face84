/*
 * Checks the snapshots that hold a media's timing and how an editor puts them back. A state takes
 * its ranges, scalar and limits from the media it is built from, and the still and group states
 * add a trim value given beside it. One reference timing serves all the tests, and the last one
 * takes a snapshot, edits the media and restores it.
 */
#include "orvanta/media/core/MediaState.h"

#include <gtest/gtest.h>

#include <memory>

#include "orvanta/media/components/GroupMediaState.h"
#include "orvanta/media/core/StaticMediaState.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "support/media/TestMedia.h"

namespace Orvanta {
namespace {

using testing::TestMedia;
using testing::TestTiming;

// The numbers agree with each other: 30 media units at scalar 3/2 fill 45 track units, and the
// media range from 10 to 40 lies inside the limits 0 and 200.
TestTiming someTiming() {
  TestTiming timing;
  timing.track = Range<OrvTime>(30, 45);
  timing.media = Range<SafeRational>(SafeRational(10), SafeRational(30));
  timing.scalar = SafeRational(3, 2);
  timing.minMediaStart = SafeRational(0);
  timing.maxMediaEnd = SafeRational(200);
  return timing;
}

void expectTiming(MediaState const& state, TestTiming const& timing) {
  EXPECT_EQ(state.trackRange(), timing.track);
  EXPECT_EQ(state.mediaRange(), timing.media);
  EXPECT_EQ(state.scalar(), timing.scalar);
  EXPECT_EQ(state.minMediaStart(), timing.minMediaStart);
  EXPECT_EQ(state.maxMediaEnd(), timing.maxMediaEnd);
}

TEST(MediaState, EmptyOrTakenFromAMedia) {
  MediaState const empty;
  expectTiming(
      empty, TestTiming{Range<OrvTime>(0, 0), Range<SafeRational>(SafeRational(0), SafeRational(0)),
                        SafeRational(0), SafeRational(0), SafeRational(0)});

  auto const media = std::make_shared<TestMedia>(TestMedia::Kind::TimeBased, someTiming());
  expectTiming(MediaState(media.get()), someTiming());

  StaticMediaState const still(media.get(), RationalTime(5, 2));
  expectTiming(still, someTiming());
  EXPECT_EQ(still.trimStartSum(), RationalTime(5, 2));

  GroupMediaState const group(media.get(), RationalTime(10));
  expectTiming(group, someTiming());
  EXPECT_EQ(group.trimStartAmount(), RationalTime(10));
  // 10, 30 and 3/2 have exact binary forms, so the doubles need no tolerance.
  EXPECT_EQ(group.doubleMediaRange(), Range<double>(10.0, 30.0));
  EXPECT_EQ(group.doubleScalar(), 1.5);
}

TEST(MediaState, KindsAreToldApartThroughTheirSharedPointer) {
  TestMedia const media(TestMedia::Kind::Still, someTiming());
  std::shared_ptr<MediaState> const plain = std::make_shared<MediaState>(&media);
  std::shared_ptr<MediaState> const still =
      std::make_shared<StaticMediaState>(&media, RationalTime(1));
  // Both pointers have the static type MediaState, so the object behind them decides the cast; a
  // sibling kind gives null too.
  EXPECT_EQ(std::dynamic_pointer_cast<StaticMediaState>(plain), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<StaticMediaState>(still), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<GroupMediaState>(still), nullptr);
}

TEST(MediaState, RestoringASnapshotUndoesEveryEditExactly) {
  for (TestMedia::Kind const kind : {TestMedia::Kind::TimeBased, TestMedia::Kind::Still}) {
    auto const media = std::make_shared<TestMedia>(kind, someTiming());
    std::shared_ptr<MediaState> const before = media->state();

    // The move and the trims take the track from start 30, length 45 to start 23, then to start
    // 32, length 36, then to length 56, before two stretches by uneven factors.
    ParentlessMediaEditor(media).move(-7);
    ParentlessMediaEditor(media).trimStart(9);
    ParentlessMediaEditor(media).trimEnd(-20);
    ParentlessMediaEditor(media).rationalStretch(SafeRational(7, 3));
    ParentlessMediaEditor(media).stretch(0.9);
    // If the edits had changed nothing, the checks below would pass even with a restore that does
    // nothing.
    ASSERT_NE(media->trackRange(), someTiming().track);

    ParentlessMediaEditor(media).restoreState(before);
    EXPECT_EQ(media->trackRange(), someTiming().track);
    EXPECT_EQ(media->rationalMediaRange(), someTiming().media);
    EXPECT_EQ(media->rationalScalar(), someTiming().scalar);
    EXPECT_EQ(media->minRationalMediaStart(), someTiming().minMediaStart);
    EXPECT_EQ(media->maxRationalMediaEnd(), someTiming().maxMediaEnd);
    if (kind == TestMedia::Kind::Still) {
      EXPECT_EQ(media->trimStartSum(), RationalTime(0));
    }
  }
}

}  // namespace
}  // namespace Orvanta
