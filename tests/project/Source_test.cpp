/*
 * Checks sources from the arithmetic of their time ranges up to the timeline built over their
 * tracks, their XML, and the replacement of the file behind them. Statistics come from a scripted
 * loader or from statsOf, so a test decides exactly what each file claims to contain. Loading
 * turns those statistics into one time range at the project's rate and into media on a visual and
 * an audio mixer. Changing, renaming or bringing a file back then depends on the new statistics
 * being compatible with the old ones, and rewrites the stream names held by the screen metadata.
 */
#include "orvanta/project/Source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/media/kinds/AMFile.h"
#include "orvanta/media/kinds/IMFile.h"
#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/timeline/AbstractVisualTrack.h"
#include "orvanta/timeline/AudioMixer.h"
#include "orvanta/timeline/AudioTrack.h"
#include "orvanta/timeline/Timeline.h"
#include "orvanta/timeline/VisualMixer.h"
#include "support/commands/SourceScene.h"
#include "support/project/XmlWrite.h"
#include "support/text/CoutCapture.h"
#include "support/threads/UpdateCounter.h"

namespace Orvanta {
namespace {

using testing::audioTrackStats;
using testing::CoutCapture;
using testing::ScriptedStatsLoader;
using testing::SourceScene;
using testing::stillTrackStats;
using testing::videoTrackStats;
using testing::writeXml;
using TrackStats = MediaFileStats::TrackStats;
using TrackType = MediaFileStats::TrackType;

// The largest signed 64-bit value, used to drive conversions to the edge of what a range can hold.
constexpr long long kMax = std::numeric_limits<long long>::max();

// Passes only if the call throws an OrvantaException, or a type derived from it, with exactly this
// message. Any other exception escapes and fails the calling test, and a normal return is reported
// through ADD_FAILURE.
template <typename Call>
void expectRefusal(Call&& call, std::string const& message) {
  try {
    call();
    ADD_FAILURE() << "expected: " << message;
  } catch (OrvantaException const& e) {
    EXPECT_EQ(e.what(), message);
  }
}

// Builds statistics by hand, without a loader and without a file having to exist, which lets a
// test describe tracks that differ from what is on disk.
std::shared_ptr<MediaFileStats> statsOf(std::string const& filename,
                                        std::vector<TrackStats> tracks) {
  std::shared_ptr<MediaFileStats> stats = MediaFileStats::create();
  stats->setFilename(filename);
  for (auto const& track : tracks) {
    stats->addTrackStats(track);
  }
  return stats;
}

// The screen metadata the source set up for the media of `track`, writable as the source's
// own changes write it.
std::shared_ptr<ScreenMetaData> metaDataOf(Source const& source, unsigned track) {
  // This is the source's own object and not a copy, so names written through it are the ones a
  // later file change works on.
  return std::const_pointer_cast<ScreenMetaData>(
      source.screenMetaDataForMedia(source.mediaForTrackNumber(track)));
}

TEST(Source, ConvertsRangesBetweenEditRatesExactly) {
  struct Case {
    Range<long long> range;
    UnsignedRational from;
    UnsignedRational to;
    Range<long long> converted;
  };
  // A range is a start and a duration, and each is converted on its own as value times destination
  // rate divided by source rate: 100 at 30 becomes 100 x 24 / 30 = 80 at 24. For 30000/1001 to 30,
  // the values 7 and 10 become 7.007 and 10.01, which truncate back to 7 and 10.
  std::vector<Case> const cases = {
      {{0, 100}, 30, 24, {0, 80}},
      {{0, 480000}, 48000, 30, {0, 300}},
      {{7, 10}, UnsignedRational(30000, 1001), 30, {7, 10}},
      // Truncation toward zero, for negative values too.
      {{-7, 3}, 2, 1, {-3, 1}},
      // Products beyond 64 bits whose quotient fits.
      {{kMax / 2, kMax}, 3, 2, {3074457345618258602, 6148914691236517204}},
      {{kMax, std::numeric_limits<long long>::min()},
       4294967295u,
       4294967295u,
       {kMax, std::numeric_limits<long long>::min()}},
      // A destination rate of zero counts nothing.
      {{5, 5}, 30, 0, {0, 0}},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(Source::convertRange(c.range, c.from, c.to), c.converted) << c.range;
  }
}

TEST(Source, RefusesARateOfZeroAndAResultBeyondSixtyFourBits) {
  expectRefusal(
      [] {
        Source::convertRange({0, 10}, 0, 30);
      },
      "unable to convert a range from an edit rate of zero");
  // The start is 2 to the power 62, and doubling it gives exactly one more than the largest 64-bit
  // value, so this is the smallest start that must be refused at this ratio.
  expectRefusal(
      [] {
        Source::convertRange({kMax / 2 + 1, 0}, 1, 2);
      },
      "range too large for the edit rate");
  // The duration is checked as well as the start, and the lower bound as well as the upper.
  expectRefusal(
      [] {
        Source::convertRange({0, -kMax}, 1, 4294967295u);
      },
      "range too large for the edit rate");
}

TEST(Source, StatisticsAreCompatibleByTrackCountAndTheFirstTrack) {
  struct Case {
    std::vector<TrackStats> a;
    std::vector<TrackStats> b;
    bool compatible;
  };
  // Type, duration and rate of the first track decide, while its start does not: 0 and 50 are
  // compatible. The measure is the duration times the rate, so 300 at 30 gives 9000 and 600 at 60
  // gives 36000, and the two differ although both last ten seconds.
  std::vector<Case> const cases = {
      {{}, {}, true},
      {{videoTrackStats({0, 300}, 30)}, {}, false},
      {{videoTrackStats({0, 300}, 30)}, {videoTrackStats({50, 300}, 30)}, true},
      // Durations times rates, truncated: 1001 x 30000/1001 and 30000 x 1, but not 300 x 30
      // and 600 x 60.
      {{videoTrackStats({0, 1001}, UnsignedRational(30000, 1001))},
       {videoTrackStats({0, 30000}, 1)},
       true},
      {{videoTrackStats({0, 300}, 30)}, {videoTrackStats({0, 600}, 60)}, false},
      {{videoTrackStats({0, 300}, 30)}, {videoTrackStats({0, 301}, 30)}, false},
      {{videoTrackStats({0, 300}, 30)}, {stillTrackStats({0, 300}, 30)}, false},
      // Later tracks are not compared.
      {{videoTrackStats({0, 300}, 30), audioTrackStats({0, 1}, 48000)},
       {videoTrackStats({0, 300}, 30), videoTrackStats({0, 9}, 1)},
       true},
      // Durations times rates that differ only beyond 64 bits.
      {{videoTrackStats({0, kMax}, 4294967295u)},
       {videoTrackStats({0, kMax - 1}, 4294967295u)},
       false},
  };
  for (Case const& c : cases) {
    // The two statistics carry different file names, so a compatible result also shows that names
    // are not compared.
    EXPECT_EQ(Source::statsAreCompatible(*statsOf("a", c.a), *statsOf("b", c.b)), c.compatible);
  }
}

TEST(Source, MixedVideoAndAudioTracksSpanTheirIntersectionAtTheProjectRate) {
  SourceScene scene;
  auto const clip =
      scene.addFile("clip.avi", {Rect<int>(0, 0, 1280, 720),
                                 {videoTrackStats({30, 300}, 30, Rect<int>(0, 0, 1280, 720)),
                                  audioTrackStats({0, 480000}, 48000, 44100, 24, 2)}});
  auto const source = scene.load(clip);

  EXPECT_TRUE(source->isOnline());
  EXPECT_EQ(source->offlineStatus(), OfflineStatus::Online);
  // The video covers 30 to 330 at rate 30. The audio's 480000 units at 48000 are ten seconds, or 0
  // to 300 at the project's rate of 30. They overlap from 30 to 300, which is a start of 30 and a
  // duration of 270.
  EXPECT_EQ(source->timeRange(), Range<long long>(30, 270));
  EXPECT_EQ(source->timeRangeForTrack(0), Range<long long>(30, 300));
  EXPECT_EQ(source->timeRangeForTrack(1), Range<long long>(0, 300));
  // An index past the last track is answered differently by each accessor: a range and a rectangle
  // throw, with different errors, while the media lookup further down returns null.
  expectRefusal([&] { source->timeRangeForTrack(2); }, "invalid track index");
  EXPECT_EQ(source->trackRect(0), Rect<float>(0, 0, 1280, 720));
  EXPECT_THROW(source->trackRect(2), IndexException);
  EXPECT_EQ(source->mediaFileStats()->filename(), clip);

  // One media per track, each alone on a track of its own at time 0.
  auto const video =
      std::dynamic_pointer_cast<StandardVMFile const>(source->mediaForTrackNumber(0));
  auto const audio = std::dynamic_pointer_cast<AMFile const>(source->mediaForTrackNumber(1));
  ASSERT_TRUE(video && audio);
  EXPECT_EQ(source->mediaForTrackNumber(2), nullptr);
  EXPECT_EQ(video->source(), source);
  // The track number counts the file's tracks, so the audio is 1 here although it sits on track 0
  // of the audio mixer.
  EXPECT_EQ(audio->trackNumber(), 1u);
  // Two channels in the statistics become the channel indices 0 and 1.
  EXPECT_EQ(audio->channels(), (AMFile::Channels{0, 1}));

  // The const view selects the timeline accessor that returns a pointer to const.
  std::shared_ptr<Timeline const> const timeline = std::as_const(*source).timeline();
  EXPECT_EQ(timeline->numTracks(), 2);
  auto const visualMixer = timeline->visualMixer();
  ASSERT_TRUE(visualMixer);
  EXPECT_EQ(visualMixer->attributeWidth()->value(), 1280.0f);
  EXPECT_EQ(visualMixer->attributeHeight()->value(), 720.0f);
  EXPECT_EQ(visualMixer->trackAtIndex(0)->mediaBegin()->second, video);
  EXPECT_EQ(visualMixer->trackAtIndex(0)->mediaBegin()->first, 0);
  auto const audioMixer = timeline->audioMixer();
  ASSERT_TRUE(audioMixer);
  EXPECT_EQ(audioMixer->trackAtIndex(0)->mediaBegin()->second, audio);
}

TEST(Source, AStillImageSpansOneUnitWhateverItsTracksSay) {
  SourceScene scene;
  // An empty range and a long one with an offset give the same result. A still with no duration is
  // accepted, whereas a video with an empty range is refused.
  for (Range<long long> const& range : {Range<long long>(0, 0), Range<long long>(5, 900)}) {
    auto const still =
        scene.addFile("still.png", {Rect<int>(0, 0, 64, 48), {stillTrackStats(range, 30)}});
    auto const source = scene.load(still);
    EXPECT_EQ(source->timeRange(), Range<long long>(0, 1));
    // The track itself still reports the range from the statistics; only the range of the whole
    // source is fixed at one unit.
    EXPECT_EQ(source->timeRangeForTrack(0), range);
    auto const image = std::dynamic_pointer_cast<IMFile const>(source->mediaForTrackNumber(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(
        std::as_const(*source).timeline()->visualMixer()->trackAtIndex(0)->mediaBegin()->second,
        image);
    // Screen metadata belongs to video media, so an image has none.
    EXPECT_EQ(source->screenMetaDataForMedia(image), nullptr);
  }
}

TEST(Source, RefusesFilesWithoutACommonTimeRange) {
  SourceScene scene;
  struct Case {
    std::vector<TrackStats> tracks;
    std::string message;
  };
  // In the first case the audio starts at 480000 units of 48000, which is 300 at the project's
  // rate and exactly where the video ends, so the overlap has length zero. A file without any
  // track fails on looking up its first one.
  std::vector<Case> const cases = {
      // The ranges only touch.
      {{videoTrackStats({0, 300}, 30), audioTrackStats({480000, 480000}, 48000)},
       "source has timerange of zero"},
      {{videoTrackStats({0, 0}, 30)}, "source has timerange of zero"},
      {{videoTrackStats({0, 300}, 0)}, "unable to convert a range from an edit rate of zero"},
      {{}, "Invalid index:0"},
  };
  for (Case const& c : cases) {
    auto const clip = scene.addFile("clip.avi", {Rect<int>(0, 0, 640, 480), c.tracks});
    expectRefusal([&] { scene.load(clip); }, c.message);
  }
  try {
    // This name was never registered with the scripted loader, so the load fails before there are
    // statistics to examine.
    scene.load(scene.folder.root() + "/unknown.avi");
    ADD_FAILURE() << "no loader accepts the file";
  } catch (IOException const& e) {
    // The text of an IOException carries its type name in front, unlike the messages compared
    // above.
    EXPECT_EQ(e.what(), "IOException: No appropriate stats loader for file: " +
                            scene.folder.root() + "/unknown.avi");
  }
}

TEST(Source, TracksOfEveryKindGetARangeAndAudioTracksShareOneMixer) {
  SourceScene scene;
  TrackStats other = videoTrackStats({0, 60}, 60);
  // A value outside the track kinds used elsewhere in these tests, to show that such a track does
  // not stop the file from loading.
  other.type = static_cast<TrackType>(7);
  auto const clip =
      scene.addFile("clip.wav", {Rect<int>(),
                                 {audioTrackStats({0, 48000}, 48000, 48000, 16, 2), other,
                                  audioTrackStats({0, 96000}, 96000, 96000, 24, 0)}});
  auto const source = scene.load(clip);
  // All three tracks last one second in their own rates, 48000/48000, 60/60 and 96000/96000, which
  // is 30 units at the project's rate.
  EXPECT_EQ(source->timeRange(), Range<long long>(0, 30));
  EXPECT_EQ(source->timeRangeForTrack(1), Range<long long>(0, 30));
  // The track of the unknown kind has a range but no media, so callers must expect null even for a
  // valid track number.
  EXPECT_EQ(source->mediaForTrackNumber(1), nullptr);

  auto const timeline = std::as_const(*source).timeline();
  EXPECT_EQ(timeline->visualMixer(), nullptr);
  auto const mixer = timeline->audioMixer();
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->numTracks(), 2);
  // Rate and depth agree with the first audio track, 48000 and 16, and not with the later 96000
  // and 24. The mixer's channel count is 1 even though that first track has two channels.
  EXPECT_EQ(mixer->attributeSampleRate()->value(), 48000u);
  EXPECT_EQ(mixer->attributeBitDepth()->value(), 16u);
  EXPECT_EQ(mixer->attributeNumChannels()->value(), 1u);
  for (unsigned track : {0u, 2u}) {
    auto const audio = std::dynamic_pointer_cast<AMFile const>(source->mediaForTrackNumber(track));
    ASSERT_TRUE(audio);
    // File tracks 0 and 2 land on mixer tracks 0 and 1, because the track between them is not
    // audio; halving the number gives the mixer index.
    EXPECT_EQ(mixer->trackAtIndex(track / 2)->mediaBegin()->second, audio);
  }
  // A track without channels plays none.
  EXPECT_TRUE(
      std::dynamic_pointer_cast<AMFile const>(source->mediaForTrackNumber(2))->channels().empty());
}

TEST(Source, EveryVideoGetsItsScreenMetaDataFromItsTrack) {
  SourceScene scene;
  TrackStats recording = videoTrackStats({0, 300}, 30, Rect<int>(0, 0, 800, 600));
  // Position decides the meaning: the first name becomes the cursor location stream and the second
  // the topmost window coordinates.
  recording.metaData = {"/rec/cursorlocation.dat", "frontmost.dat"};
  // The second video track names no streams, yet it must get a metadata object of its own, so
  // users of a video need not handle a missing one.
  auto const clip = scene.addFile(
      "clip.tolvex", {Rect<int>(0, 0, 800, 600), {recording, videoTrackStats({0, 300}, 30)}});
  auto const source = scene.load(clip);
  for (unsigned track : {0u, 1u}) {
    auto const media = std::dynamic_pointer_cast<VMFile const>(source->mediaForTrackNumber(track));
    ASSERT_TRUE(media);
    auto const metaData = source->screenMetaDataForMedia(media);
    ASSERT_TRUE(metaData);
    // The media's attribute and the source's lookup give the very same object, so a change made
    // through one is seen through the other.
    EXPECT_EQ(media->screenMetaData()->value(), metaData);
  }
  auto const recorded = source->screenMetaDataForMedia(source->mediaForTrackNumber(0));
  EXPECT_EQ(recorded->cursorLocationFilename(), "/rec/cursorlocation.dat");
  EXPECT_EQ(recorded->topmostWindowCoordinatesFilename(), "frontmost.dat");
  EXPECT_EQ(
      source->screenMetaDataForMedia(source->mediaForTrackNumber(1))->cursorLocationFilename(), "");
}

TEST(Source, WritesItsFileAndTracksAsXml) {
  SourceScene scene;
  TrackStats video =
      videoTrackStats({0, 300}, UnsignedRational(30000, 1001), Rect<int>(0, 0, 1280, 720));
  // The ampersand checks escaping and the backslashes check that only the last part of a Windows
  // path is written. The metadata names lose their folders too, and each is followed by a
  // semicolon.
  video.filename = "C:\\rec\\v&1.avi";
  video.metaData = {"/rec/a.dat", "b.dat"};
  // The negative start is written as it stands, neither clamped nor shifted.
  TrackStats audio = audioTrackStats({-5, 480000}, 48000, 44100, 24, 6);
  auto const clip = scene.addFile("clip&1.avi", {Rect<int>(0, 0, 1280, 720), {video, audio}});
  auto const source = scene.load(clip);
  // 2024-01-15 09:30:05 UTC
  scene.folder.setModificationTime("clip&1.avi",
                                   std::chrono::sys_seconds(std::chrono::seconds(1705311005)));
  // An entry added to the source appears in a block after the tracks, with its value escaped like
  // the attributes.
  source->addMetaData("k", "v<");
  auto const relativeToFolder = [&](XMLOptions& options) {
    options.setRelativePath(scene.folder.root());
  };
  // Kept apart from the opening tag because this part must come out the same whether or not the
  // file still exists.
  std::string const tracks =
      "  <SourceTrack range=\"(0,300)\" type=\"0\" editRate=\"30000/1001\" "
      "trackRect=\"(0,0,1280,720)\" sampleRate=\"0/1\" bitDepth=\"0\" numChannels=\"0\" "
      "filename=\"v&amp;1.avi\" metaData=\"a.dat;b.dat;\" />\n"
      "  <SourceTrack range=\"(-5,480000)\" type=\"2\" editRate=\"48000/1\" "
      "trackRect=\"(0,0,0,0)\" sampleRate=\"44100/1\" bitDepth=\"24\" numChannels=\"6\" "
      "filename=\"\" metaData=\"\" />\n"
      " <MetaData>\n"
      "  <entry key=\"k\" val=\"v&lt;\"/>\n"
      " </MetaData>\n";
  EXPECT_EQ(writeXml(*source, relativeToFolder),
            "<Source id=\"1\" src=\".\\clip&amp;1.avi\" lastMod=\"20240115T093005\" "
            "rect=\"(0,0,1280,720)\" >\n" +
                tracks + "</Source>\n");

  // The modification time is read when the XML is written, not when the source is loaded: the time
  // set after loading showed up above, and removing the file now changes lastMod alone.
  scene.folder.remove("clip&1.avi");
  EXPECT_EQ(writeXml(*source, relativeToFolder),
            "<Source id=\"1\" src=\".\\clip&amp;1.avi\" lastMod=\"not-a-date-time\" "
            "rect=\"(0,0,1280,720)\" >\n" +
                tracks + "</Source>\n");
}

TEST(Source, ModificationTimesReadTheFileSystem) {
  EXPECT_EQ(Source::modificationTimeText(std::nullopt), "not-a-date-time");
  EXPECT_EQ(Source::modificationTimeText(std::chrono::sys_seconds(std::chrono::seconds(0))),
            "19700101T000000");
  SourceScene scene;
  auto const file = scene.folder.touch("a.avi");
  auto const time = std::chrono::sys_seconds(std::chrono::seconds(1705311005));
  scene.folder.setModificationTime("a.avi", time);
  EXPECT_EQ(Source::fileModificationTime(file), time);
  // A missing file gives an empty optional and not an exception, which the text form turns into
  // "not-a-date-time".
  EXPECT_EQ(Source::fileModificationTime(scene.folder.root() + "/missing.avi"), std::nullopt);
}

TEST(Source, ASourceFromKnownStatisticsIsOnlineOnlyWithACompatibleFile) {
  SourceScene scene;
  std::vector<TrackStats> const tracks = {videoTrackStats({0, 300}, 30)};
  auto const clip = scene.addFile("clip.avi", {Rect<int>(0, 0, 640, 480), tracks});

  // The file need not exist to create a source: its range comes from the given statistics, and
  // only its status tells that the file is absent.
  auto const missing = Source::create(scene.editRate, scene.project,
                                      statsOf(scene.folder.root() + "/gone.avi", tracks));
  EXPECT_FALSE(missing->isOnline());
  EXPECT_EQ(missing->offlineStatus(), OfflineStatus::OfflineFileMissing);
  EXPECT_EQ(missing->timeRange(), Range<long long>(0, 300));

  auto const compatible = Source::create(scene.editRate, scene.project, statsOf(clip, tracks));
  EXPECT_TRUE(compatible->isOnline());

  // The given statistics have two tracks and the file on disk has one, so the track counts
  // disagree. The file is there but unusable for this source, which is a different status from a
  // missing file.
  auto const otherTracks =
      Source::create(scene.editRate, scene.project,
                     statsOf(clip, {tracks[0], audioTrackStats({0, 48000}, 48000)}));
  EXPECT_FALSE(otherTracks->isOnline());
  EXPECT_EQ(otherTracks->offlineStatus(), OfflineStatus::OfflineFileAvailable);

  // Dropping a source offline notifies; the file is still there.
  testing::UpdateCounter counter;
  compatible->attach(&counter);
  // The status is worked out against the disk, so a source dropped on purpose whose file still
  // exists counts as available and not missing.
  compatible->dropOffline();
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(compatible->offlineStatus(), OfflineStatus::OfflineFileAvailable);
  compatible->detach(&counter);
}

TEST(Source, IteratesItsMediaByTrackPosition) {
  SourceScene scene;
  auto const clip = scene.addFile(
      "clip.avi", {Rect<int>(0, 0, 640, 480),
                   {videoTrackStats({0, 300}, 30), audioTrackStats({0, 480000}, 48000)}});
  auto const wav = scene.addFile("clip.wav", {Rect<int>(), {audioTrackStats({0, 480000}, 48000)}});
  auto const source = scene.load(clip);
  auto const audioOnly = scene.load(wav);
  Source const& both = *source;

  // Positions run through the audio tracks first and then the visual ones, so the first media is
  // the file's track 1 and the second its track 0.
  auto it = both.mediaBegin<Media const>();
  auto const end = both.mediaEnd<Media const>();
  EXPECT_EQ(end.trackIndex(), 2);
  EXPECT_EQ(*it, both.mediaForTrackNumber(1));
  ++it;
  EXPECT_EQ(*it, both.mediaForTrackNumber(0));
  ++it;
  EXPECT_TRUE(it == end);
  // The end can be compared but not dereferenced.
  EXPECT_THROW(*it, IndexException);
  --it;
  --it;
  EXPECT_TRUE(it == both.mediaBegin<Media const>());
  // Both stand at their first position, but iterators of different sources are never equal here.
  EXPECT_TRUE(it != audioOnly->mediaBegin<Media const>());
  // Stepping before the beginning is allowed; only reading there throws, and the exception carries
  // the position -1.
  --it;
  try {
    *it;
    ADD_FAILURE() << "position -1";
  } catch (IndexException const& e) {
    EXPECT_EQ(e.index(), -1);
  }

  EXPECT_EQ(*both.mediaBegin<VisualMedia const>(), both.mediaForTrackNumber(0));
  // Iterating one kind of media counts that kind alone, so the end is 1 although the source has
  // two tracks.
  EXPECT_EQ(both.mediaEnd<VisualMedia const>().trackIndex(), 1);
  EXPECT_EQ(*both.mediaBegin<AudioMedia const>(), both.mediaForTrackNumber(1));

  auto const visual = audioOnly->mediaBegin<VisualMedia const>();
  EXPECT_TRUE(visual == audioOnly->mediaEnd<VisualMedia const>());
  // With no visual mixer the range is empty, and reading its begin yields null instead of throwing
  // as the iterator over all media does.
  EXPECT_EQ(*visual, nullptr);
  // Past the audio tracks of a source without a visual mixer.
  auto past = audioOnly->mediaEnd<Media const>();
  try {
    *past;
    ADD_FAILURE() << "past the tracks";
  } catch (IndexException const& e) {
    // The index is counted within the visual part: position 1 less the one audio track gives 0.
    EXPECT_EQ(e.index(), 0);
  }
}

TEST(Source, DescribesItselfByAddressTimelineAndStatistics) {
  SourceScene scene;
  auto const source =
      scene.load(scene.addFile("a.wav", {Rect<int>(), {audioTrackStats({0, 480000}, 48000)}}));
  std::ostringstream address;
  address << static_cast<void const*>(source.get());
  std::ostringstream timeline;
  // The expected text is assembled from the timeline's and the statistics' own output, so this
  // test fixes only their order and the line breaks between them.
  std::as_const(*source).timeline()->toXML(timeline);
  EXPECT_EQ(source->description(), "Source at " + address.str() + "\n" + timeline.str() + "\n" +
                                       source->mediaFileStats()->description() + "\n");
}

// A source of a recording whose video media has stream names in the recording's folder.
struct RecordingScene : SourceScene {
  RecordingScene() {
    // Both files get the same tracks, which makes them compatible and lets a source move from one
    // to the other.
    oldName = addFile("old.avi", {Rect<int>(0, 0, 640, 480), tracks});
    newName = addFile("clip.avi", {Rect<int>(0, 0, 640, 480), tracks});
    source = load(oldName);
    metaData = metaDataOf(*source, 0);
    // Four kinds of name are set up: two that start with the recording's full file name, one that
    // does not contain it, and an empty one. Only the first two are candidates for rewriting.
    metaData->setCursorLocationFilename(oldName + ".cursor.dat");
    metaData->setCaretLocationFilename(oldName + ".caret.dat");
    metaData->setDirtyRectsFilename("cursor.dat");
    metaData->setKeyboardActionFilename("");
    // Attached last, so that loading and setting the names are not counted. The destructor
    // detaches it because counter is declared after source and is destroyed first.
    source->attach(&counter);
  }
  ~RecordingScene() { source->detach(&counter); }

  // The initializer runs before the constructor body, which already needs the tracks to register
  // both files.
  std::vector<TrackStats> tracks = {videoTrackStats({0, 300}, 30),
                                    audioTrackStats({0, 480000}, 48000)};
  std::string oldName;
  std::string newName;
  std::shared_ptr<Source> source;
  std::shared_ptr<ScreenMetaData> metaData;
  testing::UpdateCounter counter;
};

TEST(Source, ChangingTheFileRedirectsEveryStreamButTheCaret) {
  RecordingScene scene;
  CoutCapture out;
  scene.source->changeFile(scene.newName);
  // One line for the single video media; the audio track prints nothing.
  EXPECT_EQ(out.text(), "***** handleVMFile: oldname = " + scene.oldName +
                            ", new name = " + scene.newName + "\n");
  EXPECT_EQ(scene.source->mediaFileStats()->filename(), scene.newName);
  // The old file name at the front is exchanged and the rest kept, so old.avi.cursor.dat becomes
  // clip.avi.cursor.dat. The caret name has the same form but stays with the old file when the
  // file is changed.
  EXPECT_EQ(scene.metaData->cursorLocationFilename(), scene.newName + ".cursor.dat");
  EXPECT_EQ(scene.metaData->caretLocationFilename(), scene.oldName + ".caret.dat");
  EXPECT_EQ(scene.metaData->dirtyRectsFilename(), "cursor.dat");
  EXPECT_EQ(scene.metaData->keyboardActionFilename(), "");
  EXPECT_TRUE(scene.source->isOnline());
  EXPECT_EQ(scene.counter.count(), 1);
}

TEST(Source, RenamingTheFileRewritesEveryStreamNameSilently) {
  RecordingScene scene;
  CoutCapture out;
  // Dropped first to show that renaming also brings the source back online. The drop accounts for
  // one of the two notifications counted at the end.
  scene.source->dropOffline();
  scene.source->renameFile(scene.newName);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(scene.metaData->cursorLocationFilename(), scene.newName + ".cursor.dat");
  // Here renaming parts from changing: the caret stream follows the file as well.
  EXPECT_EQ(scene.metaData->caretLocationFilename(), scene.newName + ".caret.dat");
  EXPECT_EQ(scene.metaData->dirtyRectsFilename(), "cursor.dat");
  EXPECT_TRUE(scene.source->isOnline());
  EXPECT_EQ(scene.counter.count(), 2);
}

TEST(Source, RefusesAnIncompatibleFileBeforeAnyChange) {
  RecordingScene scene;
  // This file lacks the audio track, so the track counts differ and it cannot replace the
  // recording.
  auto const other =
      scene.addFile("other.avi", {Rect<int>(0, 0, 640, 480), {videoTrackStats({0, 300}, 30)}});
  scene.source->dropOffline();
  CoutCapture out;
  expectRefusal([&] { scene.source->changeFile(other); },
                "attempting to replace source's file with an incompatable file");
  expectRefusal([&] { scene.source->renameFile(other); },
                "stats loader somehow not compatible during rename");
  EXPECT_THROW(scene.source->changeFile(scene.folder.root() + "/unknown.avi"), IOException);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(scene.source->mediaFileStats()->filename(), scene.oldName);
  EXPECT_EQ(scene.metaData->cursorLocationFilename(), scene.oldName + ".cursor.dat");
  // The source stays offline as it was, and the single notification is the one from dropOffline,
  // so none of the three refused calls got as far as changing or announcing anything.
  EXPECT_FALSE(scene.source->isOnline());
  EXPECT_EQ(scene.counter.count(), 1);
}

TEST(Source, BringsItsOwnFileBackOnlineOrSaysItCannot) {
  RecordingScene scene;
  scene.source->dropOffline();
  {
    CoutCapture out;
    // Runs the same replacement as a file change, with the old and the new name equal, so the line
    // is printed while the stream names come out unchanged.
    scene.source->bringOnline();
    EXPECT_EQ(out.text(), "***** handleVMFile: oldname = " + scene.oldName +
                              ", new name = " + scene.oldName + "\n");
  }
  EXPECT_TRUE(scene.source->isOnline());
  EXPECT_EQ(scene.metaData->cursorLocationFilename(), scene.oldName + ".cursor.dat");

  scene.source->dropOffline();
  // The loader stops accepting the name, so no statistics can be read to compare with. The call
  // must then throw and leave the source offline.
  scene.loader.forget(scene.oldName);
  expectRefusal([&] { scene.source->bringOnline(); }, "unable to bring source online.");
  EXPECT_FALSE(scene.source->isOnline());
}

TEST(Source, AnAudioOnlySourceChangesFileWithoutTouchingAnyMedia) {
  SourceScene scene;
  std::vector<TrackStats> const tracks = {audioTrackStats({0, 480000}, 48000)};
  auto const source = scene.load(scene.addFile("a.wav", {Rect<int>(), tracks}));
  auto const renamed = scene.addFile("b.wav", {Rect<int>(), tracks});
  CoutCapture out;
  source->changeFile(renamed);
  // The printed line comes from handling video media. Without any, the file name in the statistics
  // changes and nothing is written out.
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(source->mediaFileStats()->filename(), renamed);
}

}  // namespace
}  // namespace Orvanta
