/*
 * Exercises a video media cut from a source track: how it is created, how it maps local time to
 * file time, the frame size and still frames it takes from the source, its screen metadata and its
 * link to that source. Each test gets a fresh project and source from the fixture, and most build
 * their media with the fixture's helper. The media does not keep its source alive, so tests that
 * reset the fixture's pointer see the media lose it. Media created from a file name start out with
 * no source and serve as the second way to reach the same refusals.
 */
#include "orvanta/media/kinds/VMFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/project/Source.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"
#include "support/text/ExceptionMessage.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::messageOf;

class VMFileTest : public ::testing::Test {
 protected:
  // A video of media range (100, 50) on track 0 of a source whose video runs over (0, 900).
  std::shared_ptr<VMFile> video(Range<OrvTime> range = Range<OrvTime>(100, 50)) {
    // create() returns a raw pointer that the caller must own. Shared ownership matters here,
    // because setupScreenMetaData() throws std::bad_weak_ptr on a media that no shared_ptr holds.
    return std::shared_ptr<VMFile>(VMFile::create(range, project, source, 0));
  }

  // Must stay declared before the source, whose initializer uses it; members are initialized in
  // declaration order.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Source> source = testing::statsSource(
      project, {testing::videoTrack(Range<long long>(0, 900), Rect<int>(0, 0, 1280, 720))});
};

TEST_F(VMFileTest, MakesStandardVideoFiles) {
  auto const fromSource = video();
  EXPECT_NE(std::dynamic_pointer_cast<StandardVMFile>(fromSource), nullptr);
  EXPECT_EQ(fromSource->description(), "StandardVMFile");

  // This form takes a file name in place of a source; its last argument is the track number, read
  // back below as 2.
  std::unique_ptr<VMFile> const fromName(
      VMFile::create(Range<OrvTime>(0, 10), Rect<float>(0, 0, 1, 1), project, "a.avi", 900, 0, 2));
  EXPECT_NE(dynamic_cast<StandardVMFile*>(fromName.get()), nullptr);
  EXPECT_EQ(fromName->fileName(), "a.avi");
  EXPECT_EQ(fromName->trackNumber(), 2u);
}

// Parameters are timed in file time: S + t / k.
TEST_F(VMFileTest, ConvertsBetweenParametricAndFileTime) {
  auto const media = video();
  EXPECT_EQ(media->toParameterTime(nullptr, 5), RationalTime(105));
  EXPECT_EQ(media->fromParameterTime(nullptr, RationalTime(105)), SafeRational(5));
  // A third of a unit must survive the round trip exactly: 7/3 becomes 100 + 7/3 = 307/3 and comes
  // back as 7/3, which rounding through a double could spoil.
  EXPECT_EQ(media->fromParameterTime(nullptr, media->toParameterTime(nullptr, SafeRational(7, 3))),
            SafeRational(7, 3));
  // The form without a parameter is the same conversion.
  EXPECT_EQ(media->toParameterTime(SafeRational(5)), RationalTime(105));

  // The stretch makes k = 2, so local time 10 now gives 100 + 10 / 2 = 105, the file time that
  // local time 5 gave before.
  ParentlessMediaEditor(media).rationalStretch(2);
  EXPECT_EQ(media->toParameterTime(media->opacity(), 10), RationalTime(105));
  EXPECT_EQ(media->fromParameterTime(media->opacity(), RationalTime(105)), SafeRational(10));
}

TEST_F(VMFileTest, HasTheSizeOfItsSourceTrackAtEveryTime) {
  auto const media = video();
  EXPECT_EQ(media->width(0), 1280.0F);
  EXPECT_EQ(media->width(SafeRational(49, 2)), 1280.0F);
  EXPECT_EQ(media->height(0), 720.0F);
  // Time 1000 lies far beyond the 50 units the video lasts, yet the size is still the track's.
  EXPECT_EQ(media->height(1000), 720.0F);
  EXPECT_EQ(media->visualMediaRange(), Range<double>(100, 50));
}

TEST_F(VMFileTest, GrabsTheFrameShownAtAWholeTime) {
  auto const media = video();
  struct Case {
    double time;
    OrvTime frame;
  };
  // Fractions are dropped: 2.9 shows frame 100 + 2 = 102. Just before the start, -0.5 still gives
  // frame 100, where rounding 99.5 down would give 99. The last whole time, 49, gives 149.
  for (Case const c : {Case{2.9, 102}, Case{-0.5, 100}, Case{0, 100}, Case{49, 149}}) {
    SCOPED_TRACE(c.time);
    auto const still = std::dynamic_pointer_cast<IMFile>(media->grabFrame(c.time));
    ASSERT_NE(still, nullptr);
    // The still covers exactly one frame of the file and, below, one unit of track time from 0, on
    // no track.
    EXPECT_EQ(still->rationalMediaRange(), Range<SafeRational>(c.frame, 1));
    EXPECT_EQ(still->trackRange(), Range<OrvTime>(0, 1));
    EXPECT_EQ(still->source(), source);
    EXPECT_EQ(still->trackNumber(), 0u);
    EXPECT_TRUE(still->parentTrack().expired());
    // The limits come from the source's whole run of (0, 900), not from the (100, 50) the video
    // was cut to.
    EXPECT_EQ(still->minMediaStart(), 0.0);
    EXPECT_EQ(still->maxMediaEnd(), 900.0);
    // Owned by the shared pointer it came in.
    EXPECT_EQ(still->shared_from_this(), still);
  }
  // At half speed, local time 10 shows file time 105.
  ParentlessMediaEditor(media).rationalStretch(2);
  // File time is 100 + 10.5 / 2 = 105.25, so the whole frame is 105.
  EXPECT_EQ(media->grabFrame(10.5)->rationalMediaRange(), Range<SafeRational>(105, 1));
}

// Without a source there is no frame size and no frame to grab.
TEST_F(VMFileTest, RefusesWhatNeedsTheSourceWhenItHasNone) {
  // The video has to be made while the source exists. Resetting the fixture's pointer afterwards
  // leaves it with a null source, just like the media made from a name.
  auto const orphan = video();
  source.reset();
  std::unique_ptr<VMFile> const fromName(
      VMFile::create(Range<OrvTime>(0, 10), Rect<float>(0, 0, 1, 1), project, "a.avi", 900, 0, 0));

  for (VMFile const* media : std::vector<VMFile const*>{orphan.get(), fromName.get()}) {
    EXPECT_EQ(media->source(), nullptr);
    EXPECT_EQ(messageOf([&] { media->width(0); }),
              "attempting to use the source of a media that has none");
    EXPECT_EQ(messageOf([&] { media->height(0); }),
              "attempting to use the source of a media that has none");
    EXPECT_EQ(messageOf([&] { media->grabFrame(0); }),
              "attempting to use the source of a media that has none");
  }
}

// The metadata of a recording's stream files, as the source's statistics list them.
TEST_F(VMFileTest, SetsUpTheScreenMetaDataOfItsSourceTrack) {
  MediaFileStats::TrackStats recorded = testing::videoTrack(Range<long long>(0, 900));
  recorded.metaData = {"/rec/cursorlocation.dat", "/rec/keyboardaction.dat", "/rec/notes.txt"};
  // The track statistics are copied in here, so the metadata paths have to be set before this
  // call.
  auto const recording = testing::statsSource(project, {recorded});
  std::shared_ptr<VMFile> const media(
      VMFile::create(Range<OrvTime>(0, 900), project, recording, 0));

  auto const metaData = media->setupScreenMetaData(testing::statsEditRate());
  ASSERT_NE(metaData, nullptr);
  // The set-up both returns the metadata and stores it as the media's own value; the two are the
  // same object.
  EXPECT_EQ(media->screenMetaData()->value(), metaData);
  EXPECT_EQ(metaData->cursorLocationFilename(), "/rec/cursorlocation.dat");
  EXPECT_EQ(metaData->keyboardActionFilename(), "/rec/keyboardaction.dat");
  EXPECT_EQ(metaData->caretLocationFilename(), "");

  // A second set-up replaces the metadata; a track without metadata files names none.
  auto const again = media->setupScreenMetaData(testing::statsEditRate());
  EXPECT_NE(again, metaData);
  EXPECT_EQ(media->screenMetaData()->value(), again);
  auto const plain = video();
  EXPECT_EQ(plain->setupScreenMetaData(testing::statsEditRate())->cursorLocationFilename(), "");

  // Neither an unowned media nor one without a source changes.
  std::unique_ptr<VMFile> const unowned(VMFile::create(Range<OrvTime>(0, 900), project, source, 0));
  // A unique_ptr never sets up shared_from_this(), so the call throws, and the value checked next
  // is still null: nothing was stored before the failure.
  EXPECT_THROW(unowned->setupScreenMetaData(testing::statsEditRate()), std::bad_weak_ptr);
  EXPECT_EQ(unowned->screenMetaData()->value(), nullptr);
  // Held by a shared_ptr so that the missing source, not missing ownership, is what gets refused.
  std::shared_ptr<VMFile> const fromName(
      VMFile::create(Range<OrvTime>(0, 10), Rect<float>(0, 0, 1, 1), project, "a.avi", 900, 0, 0));
  EXPECT_EQ(messageOf([&] { fromName->setupScreenMetaData(testing::statsEditRate()); }),
            "attempting to use the source of a media that has none");
  EXPECT_EQ(fromName->screenMetaData()->value(), nullptr);
}

TEST_F(VMFileTest, ShowsOnlyItsOwnSourceWhileItLives) {
  auto const media = video();
  auto const lookalike =
      testing::statsSource(project, {testing::videoTrack(Range<long long>(0, 900))});

  // The match is by identity of the source object: a second source with a video track over the
  // same range does not count.
  EXPECT_TRUE(media->isInstanceOf(source));
  EXPECT_FALSE(media->isInstanceOf(lookalike));
  source.reset();
  // Once its source is gone the media matches no other one, even a similar source that is still
  // alive.
  EXPECT_FALSE(media->isInstanceOf(lookalike));
}

}  // namespace
}  // namespace Orvanta
