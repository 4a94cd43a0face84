/*
 * Checks the helpers that decide whether two media may be linked, preview an edit's range and
 * apply edge modifications to a value. They are called directly on fake clips or plain ranges,
 * without performing the edit itself.
 */
#include "orvanta/media/MediaUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "orvanta/effects/FadeInFunc.h"
#include "support/FakeClip.h"
#include "support/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;

class MediaUtilTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeClip> clip(Range<OrvTime> const& mediaRange) {
    return FakeClip::create(project, mediaRange, 0, 1000);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
};

TEST_F(MediaUtilTest, LinksOnlyDifferentUnlinkedMediaShowingTheSameSpanInTheSamePlace) {
  auto const a = clip(Range<OrvTime>(10, 50));
  auto const same = clip(Range<OrvTime>(10, 50));
  auto const otherSpan = clip(Range<OrvTime>(20, 50));
  auto const elsewhere = clip(Range<OrvTime>(10, 50));
  elsewhere->setTrackStart(5);

  EXPECT_TRUE(MediaUtil::canLink(a, same));
  EXPECT_FALSE(MediaUtil::canLink(a, a));
  EXPECT_FALSE(MediaUtil::canLink(a, otherSpan));
  EXPECT_FALSE(MediaUtil::canLink(a, elsewhere));
  EXPECT_FALSE(MediaUtil::canLink(a, nullptr));
  EXPECT_FALSE(MediaUtil::canLink(nullptr, a));
  // Links one way only: a now refuses same, while same, which holds no link yet, still accepts a.
  a->addLink(same);
  EXPECT_FALSE(MediaUtil::canLink(a, same));
  EXPECT_TRUE(MediaUtil::canLink(same, a));
  EXPECT_TRUE(same->canLink(a));
}

TEST_F(MediaUtilTest, PreviewsTheTrackRangeOfEachEdit) {
  Range<OrvTime> const range(100, 50);
  constexpr OrvTime kLargest = std::numeric_limits<OrvTime>::max();

  // A range is a start and a duration, so a move changes the start alone: 100 - 30 = 70.
  EXPECT_EQ(MediaUtil::movedRange(range, -30), Range<OrvTime>(70, 50));
  // The end stays at 150: the start moves on by 10 and the duration drops from 50 to 40.
  EXPECT_EQ(MediaUtil::trimmedStartRange(range, 10), Range<OrvTime>(110, 40));
  // A positive offset shortens the end, so -20 lengthens it: 50 + 20 = 70.
  EXPECT_EQ(MediaUtil::trimmedEndRange(range, -20), Range<OrvTime>(100, 70));
  // Sums beyond 64 bits wrap, as the edits' do.
  EXPECT_EQ(MediaUtil::movedRange(Range<OrvTime>(kLargest, 1), 1).start,
            std::numeric_limits<OrvTime>::min());
}

TEST_F(MediaUtilTest, AppliesTheMediasEdgeModificationsOverItsTrackDuration) {
  auto const media = clip(Range<OrvTime>(0, 100));
  media->setTrackStart(500);
  media->addLeftEdgeModification("fade", EdgeModification(media->opacity(), FadeInFunc()));
  media->setLeftEdgeModificationLength("fade", 20);

  // Time counts from the media's own start, not from track time 500: 5 of the fade's 20 gives
  // 0.25, and 0.25 * 0.8 = 0.2. From 20 on the value is unchanged.
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, media->opacity(), 0.8, 5), 0.2);
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, media->opacity(), 0.8, 20), 0.8);
  // With no parameter there is no modification to look up, so the value comes back as given.
  EXPECT_DOUBLE_EQ(MediaUtil::edgeModifiedValue(*media, nullptr, 0.8, 5), 0.8);
}

}  // namespace
}  // namespace Orvanta
