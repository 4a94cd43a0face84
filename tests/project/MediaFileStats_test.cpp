/*
 * Checks how a media file's stats record is filled and read back, and how the loader that fills it
 * is chosen. Tests register scripted loaders through a ScopedStatsLoaders and ask MediaFileStats
 * for a file by name; the first loader to accept it supplies the rectangle and tracks that the
 * accessors then return. The loaders' call counters show who was asked and whether a load took
 * place. Records built by hand with addTrackStats cover the index checks and track numbering, and
 * the last test covers a loader that declines the names it is given.
 */
#include "orvanta/project/MediaFileStats.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <utility>

#include "orvanta/foundation/IOException.h"
#include "orvanta/foundation/IndexException.h"
#include "orvanta/project/TolvexStatsLoader.h"
#include "support/media/ScriptedStatsLoader.h"

namespace Orvanta {
namespace {

using testing::audioTrackStats;
using testing::ScopedStatsLoaders;
using testing::ScriptedStatsLoader;
using testing::videoTrackStats;
using TrackType = MediaFileStats::TrackType;

// The text of a pointer is up to the standard library, so the expected address comes from a stream
// instead of being written out by hand.
std::string addressText(void const* object) {
  std::ostringstream out;
  out << object;
  return out.str();
}

TEST(MediaFileStats, AnEmptyRecordHasNoNameNoTracksAndAZeroRectangle) {
  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  auto const stats = MediaFileStats::create();
  EXPECT_EQ(stats->filename(), "");
  EXPECT_EQ(stats->numTracks(), 0u);
  EXPECT_EQ(stats->rect(), Rect<int>(0, 0, 0, 0));
  // A record made without a file name has nothing to look up, so the registered loader is not
  // asked.
  EXPECT_EQ(loader.canOpenCalls(), 0);
  EXPECT_EQ(stats->description(), "MediaFileStats at " + addressText(stats.get()) +
                                      "\nfilename: \nrect: (0, 0, 0, 0)\nnum tracks: 0\n");
}

TEST(MediaFileStats, WithoutAnAcceptingLoaderAFileCannotBeDescribed) {
  ScriptedStatsLoader loader;
  // The first pass has no loader at all and the second has one with no file set; both must end in
  // the same refusal.
  for (bool const registered : {false, true}) {
    ScopedStatsLoaders loaders;
    if (registered) {
      MediaFileStats::addStatsLoader(&loader);
    }
    EXPECT_FALSE(MediaFileStats::isFileOpenable("clip.avi"));
    try {
      MediaFileStats::create("clip.avi");
      ADD_FAILURE() << "no loader accepts the file";
    } catch (IOException const& e) {
      EXPECT_STREQ(e.what(), "IOException: No appropriate stats loader for file: clip.avi");
      EXPECT_EQ(e.code(), 2);
    }
  }
  // The loader outlives both passes, so this count covers them together: the refusal comes before
  // any load.
  EXPECT_EQ(loader.loadCalls(), 0);
}

TEST(MediaFileStats, TheAcceptingLoaderFillsTheRecordOfTheFile) {
  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  // The edit rate 48000 and the sample rate 44100 differ, so an accessor that returned one for the
  // other would fail below.
  MediaFileStats::TrackStats audio = audioTrackStats({0, 480000}, 48000, 44100, 24, 6);
  audio.filename = "/rec/a.wav";
  audio.reserved = 7;
  audio.metaData = {"x", "y"};
  loader.setFile(
      "clip.avi",
      {Rect<int>(1, 2, 1280, 720),
       {videoTrackStats({10, 300}, UnsignedRational(30000, 1001), Rect<int>(0, 0, 1280, 720)),
        audio}});

  EXPECT_TRUE(MediaFileStats::isFileOpenable("clip.avi"));
  EXPECT_EQ(loader.loadCalls(), 0);

  auto const stats = MediaFileStats::create("clip.avi");
  EXPECT_EQ(loader.loadCalls(), 1);
  EXPECT_EQ(stats->filename(), "clip.avi");
  EXPECT_EQ(stats->rect(), Rect<int>(1, 2, 1280, 720));
  // Fatal on a mismatch, because the lines below read tracks 0 and 1 and a missing track throws.
  ASSERT_EQ(stats->numTracks(), 2u);
  EXPECT_EQ(stats->trackRange(0), Range<long long>(10, 300));
  EXPECT_EQ(stats->rangeEditRate(0), UnsignedRational(30000, 1001));
  EXPECT_EQ(stats->trackType(1), TrackType::Audio);
  EXPECT_EQ(stats->sampleRate(1), UnsignedRational(44100));
  EXPECT_EQ(stats->bitDepth(1), 24);
  EXPECT_EQ(stats->numChannels(1), 6);
  EXPECT_EQ(stats->filename(1), "/rec/a.wav");
  EXPECT_EQ(stats->trackStats(1).reserved, 7u);
  EXPECT_EQ(stats->metaData(1), (std::vector<std::string>{"x", "y"}));
  // The text prints a track's type as a number, 0 for this video track and 2 for the audio one,
  // and rates as fractions, so 48000 becomes 48000/1. The audio track's own file name, reserved
  // value and metadata are set but do not appear in it.
  EXPECT_EQ(stats->description(), "MediaFileStats at " + addressText(stats.get()) +
                                      "\nfilename: clip.avi\n"
                                      "rect: (1, 2, 1280, 720)\n"
                                      "num tracks: 2\n"
                                      "track0:\n"
                                      "  range: (10, 300)\n"
                                      "  rangeEditRate: 30000/1001\n"
                                      "  type: 0\n"
                                      "  rect: (0, 0, 1280, 720)\n"
                                      "  sampleRate: 0/1\n"
                                      "  bitDepth: 0\n"
                                      "  numChannels: 0\n"
                                      "track1:\n"
                                      "  range: (0, 480000)\n"
                                      "  rangeEditRate: 48000/1\n"
                                      "  type: 2\n"
                                      "  rect: (0, 0, 0, 0)\n"
                                      "  sampleRate: 44100/1\n"
                                      "  bitDepth: 24\n"
                                      "  numChannels: 6\n");
}

TEST(MediaFileStats, EveryTrackOperationRefusesANumberPastTheTracks) {
  auto stats = MediaFileStats::create();
  // With one track, number 1 is the first that does not exist, so a bound check off by one would
  // let it through.
  stats->addTrackStats(videoTrackStats({0, 1}, 30));
  MediaFileStats const& record = *stats;
  auto const refuses = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "track 1 does not exist";
    } catch (IndexException const& e) {
      EXPECT_EQ(e.index(), 1);
      EXPECT_STREQ(e.what(), "Invalid index:1");
    }
  };
  refuses([&] { record.trackStats(1); });
  refuses([&] { stats->trackStats(1); });
  refuses([&] { record.trackRange(1); });
  refuses([&] { record.rangeEditRate(1); });
  refuses([&] { record.trackType(1); });
  refuses([&] { record.trackRect(1); });
  refuses([&] { record.sampleRate(1); });
  refuses([&] { record.bitDepth(1); });
  refuses([&] { record.numChannels(1); });
  refuses([&] { record.filename(1); });
  refuses([&] { record.metaData(1); });
  refuses([&] { record.fileTrackNumberForTrackNumber(1); });
}

TEST(MediaFileStats, ALoaderRegisteredTwiceIsAskedOnce) {
  ScriptedStatsLoader loader;
  // Three registrations in all, counting the one below. The loader holds no file and declines, so
  // a duplicate entry would be asked again and push the count above 1; an accepting loader could
  // end the search first and hide it.
  ScopedStatsLoaders loaders{&loader, &loader};
  MediaFileStats::addStatsLoader(&loader);
  EXPECT_FALSE(MediaFileStats::isFileOpenable("a.avi"));
  EXPECT_EQ(loader.canOpenCalls(), 1);
}

TEST(MediaFileStats, TheLoaderAtTheLowerAddressWinsWhateverTheOrderOfRegistration) {
  // Elements of one array lie at rising addresses, so both[0] is sure to be the lower; two
  // separate variables would give no such order.
  std::array<ScriptedStatsLoader, 2> both;
  both[0].setFile("a.avi", {Rect<int>(0, 0, 1, 1), {}});
  both[1].setFile("a.avi", {Rect<int>(0, 0, 2, 2), {}});
  ScopedStatsLoaders loaders{&both[1], &both[0]};
  EXPECT_EQ(MediaFileStats::create("a.avi")->rect(), Rect<int>(0, 0, 1, 1));
  EXPECT_EQ(both[0].loadCalls(), 1);
  // The search stops at the first loader that accepts, so the other is not even asked.
  EXPECT_EQ(both[1].canOpenCalls(), 0);
  // A loader that declines passes the file on to the next.
  both[0].forget("a.avi");
  EXPECT_EQ(MediaFileStats::create("a.avi")->rect(), Rect<int>(0, 0, 2, 2));
}

TEST(MediaFileStats, TracksInFilesOfTheirOwnAreNumberedWithinTheirFile) {
  ScriptedStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  auto const inFile = [](MediaFileStats::TrackStats track, std::string file) {
    track.filename = std::move(file);
    return track;
  };
  auto const video = videoTrackStats({0, 10}, 30);
  auto const audio = audioTrackStats({0, 10}, 30);

  // Without a file of track 0's own, a track's number is its number in the file.
  auto plain = MediaFileStats::create();
  plain->addTrackStats(video);
  plain->addTrackStats(inFile(video, "a"));
  EXPECT_EQ(plain->fileTrackNumberForTrackNumber(0), 0u);
  EXPECT_EQ(plain->fileTrackNumberForTrackNumber(1), 1u);
  // Track 1 does name a file, but the empty name on track 0 settles the numbering before a loader
  // is needed.
  EXPECT_EQ(loader.canOpenCalls(), 0);

  auto split = MediaFileStats::create();
  split->addTrackStats(inFile(video, "a"));
  split->addTrackStats(inFile(audio, "a"));
  split->addTrackStats(inFile(video, "a"));
  split->addTrackStats(inFile(video, "b"));
  loader.setFile("a", {{}, {audio, video, audio, video}});
  // A track is matched by its type and its rank among the tracks of that type in the same file.
  // Tracks 0 and 2 are the first and second video of "a", found at 1 and 3 in audio, video, audio,
  // video; track 1 is its first audio, found at 0.
  EXPECT_EQ(split->fileTrackNumberForTrackNumber(0), 1u);
  EXPECT_EQ(split->fileTrackNumberForTrackNumber(1), 0u);
  EXPECT_EQ(split->fileTrackNumberForTrackNumber(2), 3u);
  loader.setFile("a", {{}, {audio, video}});
  // The file now has one video, so the second video has no match. The result is then the largest
  // 32-bit unsigned value, not an exception, and a caller has to tell it apart from a real number.
  EXPECT_EQ(split->fileTrackNumberForTrackNumber(2), 4294967295u);
  // No file "b" was set on the loader, so its tracks cannot be looked up.
  EXPECT_THROW(split->fileTrackNumberForTrackNumber(3), IOException);
}

TEST(TolvexStatsLoader, DeclinesEveryFileAndEveryName) {
  TolvexStatsLoader loader;
  ScopedStatsLoaders loaders{&loader};
  EXPECT_EQ(TolvexStatsLoader::tolvexExtension(), "tolvex");
  // One name carries the loader's own extension and is declined like the rest.
  for (std::string const name : {"", "a.tolvex", "system.wav", "mic.wav", "screen.avi"}) {
    EXPECT_FALSE(loader.canOpenFile(name));
    EXPECT_FALSE(MediaFileStats::isFileOpenable(name));
    EXPECT_FALSE(TolvexStatsLoader::validSystemAudioFilename(name));
    EXPECT_FALSE(TolvexStatsLoader::validMicrophoneAudioFilename(name));
    EXPECT_FALSE(TolvexStatsLoader::validScreenVideoFilename(name));
    EXPECT_FALSE(TolvexStatsLoader::validCameraVideoFilename(name));
  }
  auto stats = MediaFileStats::create();
  // Loading a declined file returns normally and leaves the record without tracks.
  loader.loadStats("a.tolvex", stats.get());
  EXPECT_EQ(stats->numTracks(), 0u);
}

}  // namespace
}  // namespace Orvanta
