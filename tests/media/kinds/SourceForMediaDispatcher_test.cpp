/*
 * Checks a dispatcher that tells which source and track a media shows, or hands back the group it
 * was given. A test passes the finder to receiveDispatcher of a media and then reads source(),
 * trackNumber() and group(). The finder starts with no source, track 0 and no group, and it keeps
 * its results between dispatches. Tests therefore use a fresh finder to see what one media yields,
 * and a used one to see what a later media replaces or leaves.
 */
#include "orvanta/media/kinds/SourceForMediaDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/AudioTransition.h"
#include "orvanta/media/kinds/Group.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/ImageTransition.h"
#include "orvanta/media/kinds/ScreenIMFile.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/kinds/TextBox.h"
#include "orvanta/media/kinds/UnifiedMedia.h"
#include "orvanta/project/Source.h"
#include "orvanta/timeline/GenericTrack.h"
#include "orvanta/timeline/Mixer.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::audioTrack;
using testing::statsSource;
using testing::stillTrack;
using testing::videoTrack;

// A null source does not imply track 0: a media made from a file name reports its own track number
// with no source.
struct Found {
  std::shared_ptr<Source const> source;
  int trackNumber;
};

// Also expects that no group was found, so it suits finders that have met no group. The group test
// reads the finder directly for that reason.
Found foundBy(SourceForMediaDispatcher const& finder) {
  EXPECT_EQ(finder.group(), nullptr);
  return {finder.source(), finder.trackNumber()};
}

class SourceForMediaDispatcherTest : public ::testing::Test {
 protected:
  // The tracks are 0 video, 1 still, 2 sound, 3 video, 4 still and 5 screen recording; the track
  // numbers in the tests refer to this order. The body may use project although it is declared
  // below, because member initialisers run before the constructor body.
  SourceForMediaDispatcherTest() {
    MediaFileStats::TrackStats recording = videoTrack({0, 900});
    recording.metaData = {"/rec/cursorlocation.dat"};
    source = statsSource(project, {videoTrack({0, 900}), stillTrack(), audioTrack({0, 900}, 2),
                                   videoTrack({0, 900}), stillTrack(), recording});
  }

  std::shared_ptr<testing::FakeProject> project = std::make_shared<testing::FakeProject>();
  std::shared_ptr<Source> source;
};

TEST_F(SourceForMediaDispatcherTest, FileMediaTellTheirSourceAndTrack) {
  struct Row {
    std::string kind;
    std::shared_ptr<Media const> media;
    int trackNumber;
  };
  // The video and sound rows use tracks other than 0, so a finder that never stored a track number
  // would fail them.
  Row const rows[] = {
      {"StandardVMFile",
       std::shared_ptr<Media const>(StandardVMFile::create({0, 900}, project, source, 3)), 3},
      {"ScreenVMFile",
       std::shared_ptr<Media const>(ScreenVMFile::create({0, 900}, project, source, 5)), 5},
      {"AMFile", std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, source, 2, 1), 2},
      // A still reports track 0, whatever track it shows.
      {"IMFile", std::make_shared<IMFile>(0, 1, project, source, 4), 0},
      {"ScreenIMFile", std::make_shared<ScreenIMFile>(0, 1, project, source, 4, 0.0), 0},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.kind);
    // A new finder for each row, since results from the row before would otherwise remain and
    // could hide a miss.
    SourceForMediaDispatcher finder;
    row.media->receiveDispatcher(&finder);
    Found const found = foundBy(finder);
    EXPECT_EQ(found.source, source);
    EXPECT_EQ(found.trackNumber, row.trackNumber);
  }
}

TEST_F(SourceForMediaDispatcherTest, MediaWithoutAFileLeaveWhatWasFound) {
  // Track 3 differs from the starting value 0, so a result that was kept can be told from one that
  // was reset.
  std::shared_ptr<Media const> const video(StandardVMFile::create({0, 900}, project, source, 3));
  std::shared_ptr<Media const> const others[] = {
      std::make_shared<TextBox>("text", 100, 320, 240, project),
      ImageTransition::create(90, project),
      AudioTransition::create(100, project),
  };
  for (auto const& other : others) {
    // The fresh finder shows that these kinds store nothing; the used one below shows that they
    // also clear nothing.
    SourceForMediaDispatcher fresh;
    other->receiveDispatcher(&fresh);
    Found const nothing = foundBy(fresh);
    EXPECT_EQ(nothing.source, nullptr);
    EXPECT_EQ(nothing.trackNumber, 0);

    SourceForMediaDispatcher used;
    video->receiveDispatcher(&used);
    other->receiveDispatcher(&used);
    Found const kept = foundBy(used);
    EXPECT_EQ(kept.source, source);
    EXPECT_EQ(kept.trackNumber, 3);
  }
}

TEST_F(SourceForMediaDispatcherTest, AGroupHandsItselfBackAndKeepsWhatWasFound) {
  auto const group = Group::create(Range<OrvTime>(0, 100), project);
  // The group holds a video that has a source. A finder that looked inside the group would report
  // that source, and the check for null below would fail.
  group->mixer()->newTrack<GenericTrack>(-1)->addMedia(
      std::shared_ptr<Media>(StandardVMFile::create({0, 900}, project, source, 3)), 0);
  SourceForMediaDispatcher fresh;
  group->receiveDispatcher(&fresh);
  EXPECT_EQ(fresh.group(), group);
  EXPECT_EQ(fresh.source(), nullptr) << "what is inside is the caller's to look at";

  // A text box after the group leaves the group found.
  std::make_shared<TextBox>("text", 100, 320, 240, project)->receiveDispatcher(&fresh);
  EXPECT_EQ(fresh.group(), group);
}

TEST_F(SourceForMediaDispatcherTest, AMediaWithoutASourceClearsTheSourceFound) {
  std::shared_ptr<Media const> const found(StandardVMFile::create({0, 900}, project, source, 0));
  // Made from a file name, so it carries track number 6 but no source. The fixture's source ends
  // at track 5, so the 6 can come from this media alone.
  std::shared_ptr<Media const> const byName(
      VMFile::create({0, 900}, Rect<float>(), project, "/rec/clip.avi", 900, 0, 6));
  SourceForMediaDispatcher finder;
  found->receiveDispatcher(&finder);
  byName->receiveDispatcher(&finder);
  Found const result = foundBy(finder);
  // Unlike a text box, a video file without a source overwrites both results: the source found
  // before becomes null and track 0 becomes 6.
  EXPECT_EQ(result.source, nullptr);
  EXPECT_EQ(result.trackNumber, 6);
}

TEST_F(SourceForMediaDispatcherTest, AUnifiedMediaTellsWhatItsVisualHalfShows) {
  // The sound shows track 2 and the video track 3 of the same source, so the track number is what
  // tells which half was asked.
  auto const sound = std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, source, 2, 1);
  auto const media = std::make_shared<UnifiedMedia>(
      sound, std::shared_ptr<StandardVMFile>(StandardVMFile::create({0, 900}, project, source, 3)),
      project, true);
  SourceForMediaDispatcher finder;
  media->receiveDispatcher(&finder);
  Found const found = foundBy(finder);
  EXPECT_EQ(found.source, source);
  EXPECT_EQ(found.trackNumber, 3);

  // A picture that shows no file: nothing, whatever the sound shows.
  auto const titled = std::make_shared<UnifiedMedia>(
      sound, std::make_shared<TextBox>("text", 900, 320, 240, project), project, false);
  // A new finder is needed here: a text box leaves earlier results alone, so the used one would
  // still report track 3.
  SourceForMediaDispatcher fresh;
  titled->receiveDispatcher(&fresh);
  Found const nothing = foundBy(fresh);
  EXPECT_EQ(nothing.source, nullptr);
  EXPECT_EQ(nothing.trackNumber, 0);
}

}  // namespace
}  // namespace Orvanta
