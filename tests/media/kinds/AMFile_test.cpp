/*
 * Tests an audio clip that plays some channels of one track of a source: how it is made and
 * refused, written as XML, merged, split, copied, cloned and dispatched. The constructors take a
 * range in media time, and the clip begins at 0 on the track. Channels are kept in ascending order
 * without repeats, whatever the input. Merged, split and cloned clips keep the source and media
 * range but get timing and volume of their own, which the tests show by editing one clip and
 * reading the others. Splitting and the non-const dispatch need a clip that a shared pointer owns.
 */
#include "orvanta/media/kinds/AMFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ExceptionMessage.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::MediaDispatchRecorder;
using testing::messageOf;
using testing::writeXml;
using Channels = AMFile::Channels;

class AMFileTest : public ::testing::Test {
 protected:
  // A clip of `channels` of the stereo track 1 over (0, 480).
  std::shared_ptr<AMFile> clip(Channels const& channels,
                               Range<OrvTime> range = Range<OrvTime>(0, 480)) {
    return std::make_shared<AMFile>(range, project, source, 1, channels);
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Track 0: a video; track 1: stereo sound at 48000/1 and 16 bits over (0, 900).
  std::shared_ptr<Source> source =
      testing::statsSource(project, {testing::videoTrack(Range<long long>(0, 900)),
                                     testing::audioTrack(Range<long long>(0, 900), 2)});
};

TEST_F(AMFileTest, PlaysChannelsOfItsSourceTrack) {
  auto const left = std::make_shared<AMFile>(Range<OrvTime>(100, 50), project, source, 1, 0);

  EXPECT_EQ(left->channels(), Channels{0});
  EXPECT_EQ(left->numChannels(), 1u);
  EXPECT_EQ(left->trackRange(), Range<OrvTime>(0, 50));
  // The range passed in is the media range, so the clip starts at 100 in the source but at 0 on
  // the track; the limits 0 and 900 are those of the source track, not of the clip.
  EXPECT_EQ(left->rationalMediaRange(), Range<SafeRational>(100, 50));
  EXPECT_EQ(left->minMediaStart(), 0.0);
  EXPECT_EQ(left->maxMediaEnd(), 900.0);
  EXPECT_EQ(left->attributeSampleRate()->value(), 48000u);
  EXPECT_EQ(left->attributeBitDepth()->value(), 16u);
  EXPECT_EQ(left->source(), source);
  EXPECT_EQ(left->trackNumber(), 1u);
  EXPECT_EQ(left->fileName(), "clip.avi");
  EXPECT_EQ(left->description(), "amfile");
  EXPECT_TRUE(left->isInstanceOf(source));
  EXPECT_FALSE(left->isInstanceOf(nullptr));

  EXPECT_EQ(std::make_shared<AMFile>(Range<OrvTime>(0, 10), project, source, 1, 1)->channels(),
            Channels{1});
  EXPECT_EQ(clip({1, 0})->channels(), (Channels{0, 1}));

  // Time-based editing: a start trim moves the media start, within the track's range.
  ParentlessMediaEditor(left).trimStart(-100);
  // The 100 units before the clip are now all used, so the media starts at the minimum and not
  // even one more unit fits.
  EXPECT_EQ(left->rationalMediaRange(), Range<SafeRational>(0, 150));
  EXPECT_FALSE(left->validTrimStart(-1));
}

TEST_F(AMFileTest, RefusesChannelsAndTracksTheSourceDoesNotHave) {
  EXPECT_EQ(messageOf([&] { AMFile(Range<OrvTime>(0, 10), project, source, 1, 2); }),
            "trying to make a amfile with an invalid channel");
  // The track's kind is looked at before the channel.
  EXPECT_EQ(messageOf([&] { AMFile(Range<OrvTime>(0, 10), project, source, 0, 0); }),
            "trying to make a amfile with an invalid source track");
  EXPECT_EQ(messageOf([&] { AMFile(Range<OrvTime>(0, 10), project, source, 2, 0); }),
            "invalid track index");
  // One channel the track lacks is enough to refuse the whole set.
  EXPECT_EQ(messageOf([&] { clip({0, 5}); }), "trying to make a amfile with an invalid channels");
  EXPECT_EQ(messageOf([&] { AMFile(Range<OrvTime>(0, 10), project, nullptr, 1, 0); }),
            "attempting to use the source of a media that has none");

  // The set form checks no kind: an empty set is taken on any track.
  auto const silent =
      std::make_shared<AMFile>(Range<OrvTime>(0, 10), project, source, 0, Channels{});
  EXPECT_EQ(silent->numChannels(), 0u);
  EXPECT_TRUE(silent->splitChannels()->empty());
}

// Made from a file name: no source, no checks, the maximum before the minimum.
TEST_F(AMFileTest, MadeFromAFileNameHasNoSource) {
  // Channels 7 and 2 are taken as they are, since there is no source to check them against, and
  // come back sorted.
  auto const sound = std::make_shared<AMFile>(Range<OrvTime>(5, 20), 44100, 24, project, "song.wav",
                                              900, 3, 4, Channels{7, 2});
  EXPECT_EQ(sound->channels(), (Channels{2, 7}));
  EXPECT_EQ(sound->minMediaStart(), 3.0);
  EXPECT_EQ(sound->maxMediaEnd(), 900.0);
  EXPECT_EQ(sound->attributeSampleRate()->value(), 44100u);
  EXPECT_EQ(sound->attributeBitDepth()->value(), 24u);
  EXPECT_EQ(sound->source(), nullptr);
  EXPECT_FALSE(sound->isInstanceOf(source));
  EXPECT_TRUE(sound->isInstanceOf(nullptr));
  std::string const xml = writeXml(*sound);
  // Only the opening tag is compared, up to the first line break. A src of -1 marks a clip without
  // a source.
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<AMFile id=\"1\" start=\"0\" duration=\"20\" scalar=\"1/1\" mediaStart=\"5/1\" "
            "mediaDuration=\"20/1\" trackNumber=\"4\" src=\"-1\" channelNumber=\"2,7\" >");
}

TEST_F(AMFileTest, WritesItsTrackSourceAndChannels) {
  auto const stereo = clip({0, 1});
  // Ids are given out as things are first met while writing: the clip gets 1, its source 2 when
  // src is written, the volume 3 and the attributes 4 to 7.
  EXPECT_EQ(writeXml(*stereo),
            "<AMFile id=\"1\" start=\"0\" duration=\"480\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"480/1\" trackNumber=\"1\" src=\"2\" channelNumber=\"0,1\" >\n"
            " <Parameters>\n"
            "  <InterpolatingParam id=\"3\" interp=\"linr\" value=\"1\"  name=\"volume\"/>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            "  <Attribute id=\"4\" value=\"\" name=\"ident\"/>\n"
            "  <Attribute id=\"5\" value=\"48000\" name=\"sampleRate\"/>\n"
            "  <Attribute id=\"6\" value=\"16\" name=\"bitDepth\"/>\n"
            "  <Attribute id=\"7\" value=\"1\" name=\"gain\"/>\n"
            " </Attributes>\n"
            "</AMFile>\n");

  // Here the callback identifies the source before the clip is written, so the source takes id 1
  // and the clip 2, the reverse of the case above.
  std::string const xml =
      writeXml(*clip({}), [&](XMLOptions& options) { source->xmlIdent(options); });
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<AMFile id=\"2\" start=\"0\" duration=\"480\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"480/1\" trackNumber=\"1\" src=\"1\" channelNumber=\"\" >");
}

TEST_F(AMFileTest, WritesAndReadsChannelLists) {
  std::ostringstream written;
  AMFile::writeChannels(written, {3, 1});
  EXPECT_EQ(written.str(), "1,3");
  std::ostringstream none;
  AMFile::writeChannels(none, {});
  EXPECT_EQ(none.str(), "");

  struct Case {
    char const* text;
    Channels channels;
    std::string rest;
  };
  // Reading skips spaces before a number and takes a comma only directly after one. It stops at
  // the first thing that is no unsigned number and leaves it in the stream: from "4 ,5" it takes 4
  // and leaves the space and the comma, from "5,-1" it takes 5 and the comma and leaves -1.
  std::vector<Case> const cases = {
      {"1,3", {1, 3}, ""}, {"2, 3", {2, 3}, ""}, {"4 ,5", {4}, " ,5"},  {" 6,6,0", {0, 6}, ""},
      {"x", {}, "x"},      {"8,", {8}, ""},      {"9,y", {9}, "y"},     {"10;11", {10}, ";11"},
      {"-1", {}, "-1"},    {"5,-1", {5}, "-1"},  {" -2,3", {}, "-2,3"}, {"7, -8", {7}, "-8"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    EXPECT_EQ(AMFile::readChannels(in), c.channels);
    // Reading may have ended with the stream's fail or end flag set; getline would then take
    // nothing and the rest would look empty.
    in.clear();
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, c.rest);
  }
}

// Merging the channels of clips of one source track over one media range.
TEST_F(AMFileTest, MergesClipsOfOneTrackAndRange) {
  auto const left = clip({0});
  auto const right = clip({1});
  AMFile::Clips const clips = {left, right};
  AMFile const& model = **clips.begin();
  // The gain is set on the clip that begin() yields rather than on left or right by name, because
  // the merged clip takes its gain from the first one. The elements point to const clips, hence
  // the cast.
  std::const_pointer_cast<AMFile>(*clips.begin())->gain()->setValue(0.5);

  auto const merged = std::make_shared<AMFile>(clips);
  EXPECT_EQ(merged->channels(), (Channels{0, 1}));
  EXPECT_EQ(merged->gain()->value(), 0.5);
  EXPECT_EQ(merged->source(), source);
  EXPECT_EQ(merged->trackNumber(), 1u);
  EXPECT_EQ(merged->rationalMediaRange(), Range<SafeRational>(0, 480));
  EXPECT_NE(merged->volume(), model.volume());
  // Its own editors and binding.
  ParentlessMediaEditor(merged).trimEnd(80);
  EXPECT_EQ(left->trackRange(), Range<OrvTime>(0, 480));
  EXPECT_EQ(right->trackRange(), Range<OrvTime>(0, 480));
  EXPECT_EQ(merged->trackRange(), Range<OrvTime>(0, 400));
}

TEST_F(AMFileTest, RefusesToMergeClipsThatDoNotBelongTogether) {
  auto const other =
      testing::statsSource(project, {testing::videoTrack(Range<long long>(0, 900)),
                                     testing::audioTrack(Range<long long>(0, 900), 2),
                                     testing::audioTrack(Range<long long>(0, 900), 2)});
  auto const elsewhere = std::make_shared<AMFile>(Range<OrvTime>(0, 480), project, other, 1, 1);
  auto const otherTrack = std::make_shared<AMFile>(Range<OrvTime>(0, 480), project, other, 2, 1);
  // This clip has no source yet carries the file name of the fixture's source, so a comparison by
  // name wouldn't tell the two apart.
  auto const otherFileTrack = std::make_shared<AMFile>(Range<OrvTime>(0, 480), 48000, 16, project,
                                                       "clip.avi", 900, 0, 2, 1);
  struct Case {
    char const* what;
    AMFile::Clips clips;
    char const* message;
  };
  // The last pair differs in both source and track and gets the message about sources, which shows
  // that the sources are compared before the tracks.
  std::vector<Case> const cases = {
      {"none", {}, "trying to merge an empty set of amfiles"},
      {"two sources", {clip({0}), elsewhere}, "trying to merge amfiles with different sources"},
      {"two tracks",
       {std::make_shared<AMFile>(Range<OrvTime>(0, 480), project, other, 1, 0), otherTrack},
       "trying to merge amfiles with different tracks"},
      {"two ranges",
       {clip({0}), clip({1}, Range<OrvTime>(1, 480))},
       "trying to merge amfiles with different media ranges"},
      {"no source and another track",
       {otherFileTrack, clip({0})},
       "trying to merge amfiles with different sources"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(messageOf([&] { AMFile merged(c.clips); }), c.message);
  }
}

TEST_F(AMFileTest, SplitsIntoOneClipPerChannel) {
  auto const stereo = clip({0, 1});
  stereo->volume()->setKeyFrame(10, 0.5, 0);

  auto const parts = stereo->splitChannels();
  ASSERT_EQ(parts->size(), 2u);
  std::vector<Channels> channels;
  for (auto const& part : *parts) {
    auto const sound = std::dynamic_pointer_cast<AMFile>(part);
    ASSERT_NE(sound, nullptr);
    channels.push_back(sound->channels());
    EXPECT_EQ(sound->source(), source);
    EXPECT_EQ(sound->rationalMediaRange(), Range<SafeRational>(0, 480));
    // Keyframes set before the split go along into each part, on a volume of its own.
    EXPECT_EQ(sound->volume()->numKeyFrames(), 2);
    EXPECT_NE(sound->volume(), stereo->volume());
  }
  EXPECT_EQ(channels, (std::vector<Channels>{{0}, {1}}));

  // Each part is edited on its own.
  ParentlessMediaEditor((*parts)[0]).trimStart(40);
  ParentlessMediaEditor((*parts)[1]).move(7);
  // Part 0 loses 40 units at its start, part 1 moves by 7, and the whole clip keeps its range, so
  // none of them shares timing.
  EXPECT_EQ((*parts)[0]->trackRange(), Range<OrvTime>(40, 440));
  EXPECT_EQ((*parts)[1]->trackRange(), Range<OrvTime>(7, 480));
  EXPECT_EQ(stereo->trackRange(), Range<OrvTime>(0, 480));

  // A clip on the stack has no shared pointer that owns it, so one can't be had from within and
  // bad_weak_ptr is thrown.
  AMFile unowned(Range<OrvTime>(0, 10), project, source, 1, 0);
  EXPECT_THROW(unowned.splitChannels(), std::bad_weak_ptr);
}

TEST_F(AMFileTest, CopiesOnlyAChannelItPlays) {
  auto const stereo = clip({0, 1});
  EXPECT_EQ(AMFile(stereo, 1).channels(), Channels{1});
  EXPECT_EQ(messageOf([&] { AMFile(stereo, 3); }),
            "trying to copy a channel that doesn't exist in this amfile");
}

// Parameters are timed in file time: S + t / k.
TEST_F(AMFileTest, ConvertsBetweenParametricAndFileTime) {
  auto const sound = clip({0}, Range<OrvTime>(10, 50));
  ParentlessMediaEditor(sound).rationalStretch(2);
  // S is 10 and k is 2 after the stretch, so 8 maps to 10 + 8/2 = 14 and 14 back to (14 - 10) · 2
  // = 8.
  EXPECT_EQ(sound->fromParameterTime(sound->volume(), RationalTime(14)), SafeRational(8));
  EXPECT_EQ(sound->toParameterTime(sound->volume(), 8), RationalTime(14));
  // The same formula holds without a parameter: 10 + (1/3)/2 = 61/6.
  EXPECT_EQ(sound->toParameterTime(nullptr, SafeRational(1, 3)), RationalTime(61, 6));
}

TEST_F(AMFileTest, ListsTocQuizVolumeAndCaptions) {
  auto const sound = clip({0});
  // Captions are made on demand: there are none until the list is built or they are asked for,
  // after which hasCaptions turns true.
  EXPECT_FALSE(sound->hasCaptions());
  auto const parameters = sound->parameterVector();
  ASSERT_EQ(parameters->size(), 4u);
  EXPECT_EQ((*parameters)[0], sound->toc());
  EXPECT_EQ((*parameters)[1], sound->quiz());
  EXPECT_EQ((*parameters)[2], sound->volume());
  EXPECT_EQ((*parameters)[3], sound->captions());
  EXPECT_TRUE(sound->hasCaptions());
}

// A clone has its own timing, parameters, editors and binding, the same channels, and this
// clip's edge modifications on its own parameters; it works once its original is gone.
TEST_F(AMFileTest, CloneIsIndependent) {
  auto original = clip({0, 1});
  original->addLeftEdgeModification("fade", EdgeModification(original->volume(), FadeInFunc()));
  original->setLeftEdgeModificationLength("fade", 30);
  auto const copy = sharedClone(*original);

  EXPECT_EQ(copy->channels(), (Channels{0, 1}));
  EXPECT_NE(copy->volume(), original->volume());
  auto const fades = copy->leftEdgeModifications("fade");
  ASSERT_EQ(fades.size(), 1u);
  // The copied modification has to act on the copy's volume; left on the original's, it would fade
  // the wrong clip.
  EXPECT_EQ(fades[0].parameter(), copy->volume());
  EXPECT_EQ(copy->leftEdgeModificationLength("fade"), SafeRational(30));

  ParentlessMediaEditor(copy).trimStart(80);
  EXPECT_EQ(original->trackRange(), Range<OrvTime>(0, 480));
  original.reset();
  EXPECT_EQ(copy->rationalMediaRange(), Range<SafeRational>(80, 400));
  EXPECT_EQ(copy->source(), source);
  EXPECT_EQ(copy->splitChannels()->size(), 2u);
  // cloneWithSource hands back a raw pointer to a new clip, which the unique_ptr takes over and
  // deletes.
  std::unique_ptr<AMFile> const onward(copy->cloneWithSource(source));
  ASSERT_NE(onward, nullptr);
  EXPECT_EQ(onward->rationalMediaRange(), Range<SafeRational>(80, 400));
}

TEST_F(AMFileTest, DispatchesAsAnAudioFile) {
  auto const sound = clip({0});
  MediaDispatchRecorder recorder;

  // The recorder is both kinds of dispatcher, so the cast says which overload is meant.
  sound->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "AMFile");
  EXPECT_EQ(recorder.media, static_cast<void const*>(sound.get()));
  EXPECT_FALSE(recorder.viaConst);
  std::as_const(*sound).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "AMFile");
  EXPECT_TRUE(recorder.viaConst);

  AMFile unowned(Range<OrvTime>(0, 10), project, source, 1, 0);
  EXPECT_THROW(unowned.receiveDispatcher(static_cast<MediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);
}

}  // namespace
}  // namespace Orvanta
