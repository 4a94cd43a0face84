// The file binding of the file-backed media kinds, seen through the media that hold it: what
// it answers, and the copies it makes on other sources.

#include "orvanta/media/components/FileMedia.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/model/UpdateCollector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::audioTrack;
using testing::FakeProject;
using testing::otherTrack;
using testing::statsSource;
using testing::stillTrack;
using testing::videoTrack;

class FileMediaTest : public ::testing::Test {
 protected:
  std::shared_ptr<StandardVMFile> video(Range<OrvTime> range,
                                        std::shared_ptr<Source const> const& on) {
    return std::shared_ptr<StandardVMFile>(StandardVMFile::create(range, project, on, 0));
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Track 0: a video kept in a file of its own; track 1: a still image; track 2: sound.
  std::shared_ptr<Source> source = statsSource(
      project,
      {videoTrack(Range<long long>(0, 900), Rect<int>(0, 0, 640, 480), "/rec/video.dat"),
       stillTrack(), audioTrack(Range<long long>(0, 900), 2)},
      "/rec/clip.tolvex");
};

TEST_F(FileMediaTest, AnswersForTheFileSourceAndTrackOfEachKind) {
  auto const videoMedia = video(Range<OrvTime>(0, 900), source);
  auto const still = std::make_shared<IMFile>(0, 1, project, source, 1);
  auto const sound = std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, source, 2, 0);
  struct Row {
    char const* kind;
    FileMediaForwarding const* media;
    unsigned int track;
    char const* fileName;
  };
  std::vector<Row> const rows = {
      {"StandardVMFile", videoMedia.get(), 0, "/rec/video.dat"},
      {"IMFile", still.get(), 1, "/rec/clip.tolvex"},
      {"AMFile", sound.get(), 2, "/rec/clip.tolvex"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.media->source(), source);
    EXPECT_EQ(row.media->trackNumber(), row.track);
    EXPECT_EQ(row.media->fileName(), row.fileName);
    EXPECT_EQ(row.media->containerFileName(), "/rec/clip.tolvex");
    // The media's answers are its binding's.
    EXPECT_EQ(row.media->fileMediaSourceable()->source(), source);
    EXPECT_EQ(row.media->fileMediaRepresentation()->fileName(), row.fileName);
    EXPECT_EQ(std::dynamic_pointer_cast<AbstractFileMedia>(row.media->fileMediaSourceable())
                  ->description(),
              "");
  }

  // The binding never keeps its source alive; then a binding made from a source names no file.
  source.reset();
  for (Row const& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.media->source(), nullptr);
    EXPECT_EQ(row.media->trackNumber(), row.track);
    EXPECT_EQ(row.media->fileName(), "");
    EXPECT_EQ(row.media->containerFileName(), "");
  }
}

TEST_F(FileMediaTest, ABindingMadeFromANameAlwaysNamesThatFile) {
  AMFile const sound(Range<OrvTime>(0, 10), 44100, 16, project, "/music/song.wav", 100, 0, 1, 0);
  EXPECT_EQ(sound.source(), nullptr);
  EXPECT_EQ(sound.trackNumber(), 1u);
  EXPECT_EQ(sound.fileName(), "/music/song.wav");
  EXPECT_EQ(sound.containerFileName(), "/music/song.wav");
  // Nothing to compare a new source's track with: no copy.
  EXPECT_EQ(std::unique_ptr<AMFile>(sound.cloneWithSource(source)), nullptr);
}

// A still keeps its timing and limits on another still-image source; only its source changes.
TEST_F(FileMediaTest, CopiesAStillOntoAnotherSourceUnchanged) {
  auto const picture = statsSource(project, {stillTrack()}, "a.png");
  auto const other = statsSource(project, {stillTrack()}, "b.png");
  auto const still = std::make_shared<IMFile>(0, 1, project, picture, 0);
  ParentlessMediaEditor(still).trimEnd(-99);
  ParentlessMediaEditor(still).move(20);
  ParentlessMediaEditor(still).trimStart(5);

  std::shared_ptr<IMFile> const copy(still->cloneWithSource(other));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->source(), other);
  EXPECT_EQ(copy->fileName(), "b.png");
  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(25, 95));
  EXPECT_EQ(copy->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(copy->trimStartSum(), RationalTime(5));
  EXPECT_EQ(copy->minMediaStart(), 0.0);
  EXPECT_EQ(copy->maxMediaEnd(), 1.0);
  EXPECT_EQ(still->source(), picture);
  // The Sourceable form makes the same kind of copy.
  std::unique_ptr<Sourceable> const generic(
      static_cast<Sourceable const&>(*still).cloneWithSource(other));
  EXPECT_NE(dynamic_cast<IMFile*>(generic.get()), nullptr);
}

// A time-based media is trimmed to the new track's range (end first, then start, each rounded up
// to whole track units) and takes that range as its limits.
TEST_F(FileMediaTest, FitsATimeBasedCopyToTheNewTrack) {
  struct Case {
    char const* what;
    Range<OrvTime> media;
    SafeRational scalar;
    Range<long long> track;
    Range<OrvTime> trackRange;
    Range<SafeRational> mediaRange;
  };
  std::vector<Case> const cases = {
      {"inside", Range<OrvTime>(100, 500), 1, Range<long long>(0, 900), Range<OrvTime>(0, 500),
       Range<SafeRational>(100, 500)},
      {"both ends at half speed", Range<OrvTime>(100, 500), 2, Range<long long>(200, 300),
       Range<OrvTime>(200, 600), Range<SafeRational>(200, 300)},
      {"end rounded up", Range<OrvTime>(0, 100), SafeRational(3, 2), Range<long long>(0, 99),
       Range<OrvTime>(0, 148), Range<SafeRational>(0, SafeRational(296, 3))},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    auto const original = video(c.media, source);
    ParentlessMediaEditor(original).rationalStretch(c.scalar);
    auto const other = statsSource(project, {videoTrack(c.track)});

    std::shared_ptr<StandardVMFile> const copy(original->cloneWithSource(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->source(), other);
    EXPECT_EQ(copy->trackRange(), c.trackRange);
    EXPECT_EQ(copy->rationalMediaRange(), c.mediaRange);
    EXPECT_EQ(copy->rationalScalar(), c.scalar);
    EXPECT_EQ(copy->minRationalMediaStart(), SafeRational(c.track.start));
    EXPECT_EQ(copy->maxRationalMediaEnd(), SafeRational(c.track.start + c.track.duration));
    // The original is untouched.
    EXPECT_EQ(original->rationalMediaRange(), Range<SafeRational>(c.media.start, c.media.duration));
    EXPECT_EQ(original->source(), source);
  }
}

TEST_F(FileMediaTest, MakesNoCopyWhereTheNewSourceCannotShowTheMedia) {
  auto const videoMedia = video(Range<OrvTime>(100, 500), source);
  auto const sound = std::make_shared<AMFile>(Range<OrvTime>(100, 500), project, source, 2, 1);
  // At a third of normal speed a unit of track time is three of media time.
  auto const slow = video(Range<OrvTime>(0, 30), source);
  ParentlessMediaEditor(slow).rationalStretch(SafeRational(1, 3));
  struct Case {
    char const* what;
    Sourceable const* media;
    std::shared_ptr<Source const> newSource;
  };
  std::vector<Case> const cases = {
      {"no such track", sound.get(),
       statsSource(project, {audioTrack(Range<long long>(0, 900), 2)})},
      {"a track of another kind", videoMedia.get(),
       statsSource(project, {audioTrack(Range<long long>(0, 900), 2)})},
      {"a track of a kind without media", videoMedia.get(),
       statsSource(project, {otherTrack(Range<long long>(0, 900))})},
      {"a track range beside the media range", videoMedia.get(),
       statsSource(project, {videoTrack(Range<long long>(600, 100))})},
      {"a track range touching the media range", videoMedia.get(),
       statsSource(project, {videoTrack(Range<long long>(0, 100))})},
      {"a start trim to nothing", slow.get(),
       statsSource(project, {videoTrack(Range<long long>(29, 100))})},
      {"no source", videoMedia.get(), nullptr},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::unique_ptr<Sourceable>(c.media->cloneWithSource(c.newSource)), nullptr);
  }
  EXPECT_EQ(slow->trackRange(), Range<OrvTime>(0, 10));

  // Nothing to compare the new track with once the media's own source is gone.
  auto const other = statsSource(project, {videoTrack(Range<long long>(0, 900))});
  source.reset();
  EXPECT_EQ(std::unique_ptr<StandardVMFile>(videoMedia->cloneWithSource(other)), nullptr);
}

// The copy is fitted muted: an open update collection, which needs every changed media owned by
// a shared pointer, neither refuses it nor hears of it.
TEST_F(FileMediaTest, FitsACopyInsideAnUpdateCollection) {
  auto const original = video(Range<OrvTime>(100, 500), source);
  auto const other = statsSource(project, {videoTrack(Range<long long>(200, 300))});
  std::unique_ptr<StandardVMFile> copy;
  {
    UpdateCollector::Collection collection;
    copy.reset(original->cloneWithSource(other));
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->rationalMediaRange(), Range<SafeRational>(200, 300));
}

// A copy's binding belongs to the copy: copies of copies work once the originals are gone.
TEST_F(FileMediaTest, CopiesOnOtherSourcesOutliveTheirOriginals) {
  auto const first = statsSource(project, {audioTrack(Range<long long>(0, 900), 1)});
  auto const second = statsSource(project, {audioTrack(Range<long long>(50, 900), 1)});
  auto const third = statsSource(project, {audioTrack(Range<long long>(0, 300), 1)});
  auto original = std::make_shared<AMFile>(Range<OrvTime>(0, 900), project, first, 0, 0);
  std::shared_ptr<AMFile> onSecond(original->cloneWithSource(second));
  ASSERT_NE(onSecond, nullptr);
  onSecond->setupSharedClone(onSecond);
  original.reset();

  std::shared_ptr<AMFile> const onThird(onSecond->cloneWithSource(third));
  onSecond.reset();
  ASSERT_NE(onThird, nullptr);
  EXPECT_EQ(onThird->source(), third);
  EXPECT_EQ(onThird->rationalMediaRange(), Range<SafeRational>(50, 250));
  EXPECT_EQ(onThird->channels(), AMFile::Channels{0});
  std::unique_ptr<AMFile> const again(onThird->cloneWithSource(second));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->rationalMediaRange(), Range<SafeRational>(50, 250));
}

}  // namespace
}  // namespace Orvanta
