/*
 * Checks a dispatcher that copies a file media onto another source. Each test builds the worker
 * with the target source, passes it to receiveDispatcher of one or more media, and reads the copy
 * from media(). The worker keeps a visual and a sound result from one dispatch to the next, and
 * the visual one answers first. A copy that cannot be made empties its own side and leaves the
 * other, so the order of dispatches within a test matters.
 */
#include "orvanta/media/kinds/SharedCloneWithSourceWorker.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/project/Source.h"
#include "support/media/MediaKindDispatch.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::audioTrack;
using testing::statsSource;
using testing::stillTrack;
using testing::videoTrack;

// Both sources have the same layout: track 0 is video, track 1 sound, track 2 a still. A track
// number valid in one is therefore valid in the other. Ranges are a start and a duration, so {100,
// 300} ends at 400, inside both the 900 and the 600 long source.
class SharedCloneWithSourceWorkerTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order of declaration and the ones below are
  // built from it.
  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<Source> first =
      statsSource(project, {videoTrack({0, 900}), audioTrack({0, 900}, 2), stillTrack()}, "a");
  std::shared_ptr<Source> second =
      statsSource(project, {videoTrack({0, 600}), audioTrack({0, 600}, 2), stillTrack()}, "b");
  // create returns a raw pointer, so the shared_ptr has to take ownership here.
  std::shared_ptr<StandardVMFile> video{StandardVMFile::create({100, 300}, project, first, 0)};
  std::shared_ptr<AMFile> sound =
      std::make_shared<AMFile>(Range<OrvTime>(100, 300), project, first, 1, 1);
};

TEST_F(SharedCloneWithSourceWorkerTest, CopiesFileMediaOntoTheOtherSource) {
  SharedCloneWithSourceWorker worker(second);
  sound->receiveDispatcher(&worker);
  auto const soundCopy = std::dynamic_pointer_cast<AMFile>(worker.media());
  ASSERT_TRUE(soundCopy);
  EXPECT_NE(soundCopy, sound);
  EXPECT_EQ(soundCopy->source(), second);
  EXPECT_EQ(soundCopy->trackNumber(), 1u);
  EXPECT_EQ(soundCopy->channels(), AMFile::Channels{1});
  // The copy is owned and completed: it hands out shared pointers to itself.
  EXPECT_EQ(soundCopy->shared_from_this(), soundCopy);

  // The same worker still holds the sound copy; the video copy answers before it.
  video->receiveDispatcher(&worker);
  auto const videoCopy = std::dynamic_pointer_cast<StandardVMFile>(worker.media());
  ASSERT_TRUE(videoCopy);
  EXPECT_EQ(videoCopy->source(), second);
  EXPECT_EQ(video->source(), first);

  // The still is visual too, so its copy takes the place of the video copy.
  auto const still = std::make_shared<IMFile>(0, 1, project, first, 2);
  still->receiveDispatcher(&worker);
  auto const stillCopy = std::dynamic_pointer_cast<IMFile>(worker.media());
  ASSERT_TRUE(stillCopy);
  EXPECT_EQ(stillCopy->source(), second);
}

TEST_F(SharedCloneWithSourceWorkerTest, AMediaTheSourceCannotHoldEmptiesItsSide) {
  SharedCloneWithSourceWorker worker(second);
  std::make_shared<TextBox>("text", 100, 320, 240, project)->receiveDispatcher(&worker);
  EXPECT_EQ(worker.media(), nullptr);
  video->receiveDispatcher(&worker);
  sound->receiveDispatcher(&worker);
  // The sound came last, yet the video copy answers: the sides have a fixed precedence, not latest
  // first.
  EXPECT_TRUE(std::dynamic_pointer_cast<StandardVMFile>(worker.media()));

  // Track 2 of the other source is a still image: no copy of a video of track 2, and the
  // earlier video copy is dropped, so the sound copy answers.
  auto const third =
      statsSource(project, {videoTrack({0, 900}), audioTrack({0, 900}, 2), videoTrack({0, 900})});
  // Track 2 is a video in the third source, so making this media succeeds. The mismatch appears
  // when the worker tries track 2 of the second source.
  std::shared_ptr<StandardVMFile> const onTrack2(
      StandardVMFile::create({0, 900}, project, third, 2));
  onTrack2->receiveDispatcher(&worker);
  EXPECT_TRUE(std::dynamic_pointer_cast<AMFile>(worker.media()));

  // A source without the sound's track: no copy of it either.
  SharedCloneWithSourceWorker none(statsSource(project, {videoTrack({0, 900})}));
  sound->receiveDispatcher(&none);
  EXPECT_EQ(none.media(), nullptr);
}

TEST_F(SharedCloneWithSourceWorkerTest, ScreenRecordingsGoToTheVisualSideAndOtherKindsLeaveBoth) {
  MediaFileStats::TrackStats recording = videoTrack({0, 900});
  // The target source has no such metadata on its track 0, and the copy must still keep its screen
  // kind.
  recording.metaData = {"/rec/cursorlocation.dat"};
  auto const recorded = statsSource(project, {recording, stillTrack()}, "r");
  auto const other = statsSource(project, {videoTrack({0, 600}), stillTrack()}, "s");
  std::shared_ptr<Media const> const screens[] = {
      std::shared_ptr<Media const>(ScreenVMFile::create({100, 300}, project, recorded, 0)),
      std::make_shared<ScreenIMFile>(0, 1, project, recorded, 1, 0.0)};
  // The kinds that the worker copies from a real media. The loop below skips them, and
  // UnifiedMedia, because it dispatches without one.
  std::set<std::string> const fileKinds = {"StandardVMFile", "ScreenVMFile", "ScreenIMFile",
                                           "IMFile", "AMFile"};
  for (auto const& screen : screens) {
    SharedCloneWithSourceWorker worker(other);
    // Filling the sound side first shows that the screen copy lands on the visual side: otherwise
    // the sound copy would answer.
    sound->receiveDispatcher(&worker);
    screen->receiveDispatcher(&worker);
    std::shared_ptr<Media> const copy = worker.media();
    ASSERT_TRUE(copy);
    // typeid gives the dynamic type when applied to a reference to a polymorphic object; applied
    // to the pointers it would compare their declared types.
    Media const& made = *copy;
    Media const& original = *screen;
    EXPECT_EQ(typeid(made), typeid(original));
    EXPECT_EQ(std::dynamic_pointer_cast<Sourceable>(copy)->source(), other);

    // The kinds that show no file (dispatched with an empty pointer) change neither result.
    for (auto const& [kind, dispatch] : testing::everyConstMediaKind()) {
      if (!fileKinds.contains(kind) && kind != "UnifiedMedia") {
        SCOPED_TRACE(kind);
        dispatch(worker);
        // Comparing pointers proves that the very copy made above is still held, not an equal new
        // one.
        EXPECT_EQ(worker.media(), copy);
      }
    }
  }
}

}  // namespace
}  // namespace Orvanta
