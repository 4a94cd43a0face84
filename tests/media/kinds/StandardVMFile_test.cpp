/*
 * Checks the video media that shows one video track of a source: its limits, the tracks it
 * refuses, its XML, its parameter list, its clones and its dispatch. The fixture supplies a
 * project, a source with three tracks and a helper that makes an owned media. Ranges are a start
 * and a duration. Identifiers in the XML are given out in order of first use, so the expected text
 * depends on what is written, or numbered, before it.
 */
#include "orvanta/media/kinds/StandardVMFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "orvanta/effects/edges/EdgeModification.h"
#include "orvanta/effects/functions/FadeInFunc.h"
#include "orvanta/media/editors/ParentlessMediaEditor.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/project/Source.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/ExceptionMessage.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::freshVisualFileBody;
using testing::MediaDispatchRecorder;
using testing::messageOf;
using testing::writeXml;

// The body every fresh video file writes after its start tag, with identifiers from 3 on.
const std::string kFreshBody = freshVisualFileBody() + "</VMFile>\n";

class StandardVMFileTest : public ::testing::Test {
 protected:
  // create returns a raw pointer and the helper takes ownership at once. The defaults give the
  // whole of track 0; other tracks are passed to provoke a refusal.
  std::shared_ptr<StandardVMFile> video(Range<OrvTime> range = Range<OrvTime>(0, 900),
                                        unsigned int track = 0) {
    return std::shared_ptr<StandardVMFile>(StandardVMFile::create(range, project, source, track));
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Track 0: a video over (0, 900); track 1: a still image; track 2: sound.
  std::shared_ptr<Source> source = testing::statsSource(
      project, {testing::videoTrack(Range<long long>(0, 900)), testing::stillTrack(),
                testing::audioTrack(Range<long long>(0, 900), 2)});
};

TEST_F(StandardVMFileTest, TakesItsLimitsFromItsSourceTrack) {
  // Starts at 100 in the source and lasts 50. On the timeline it is placed at 0, so the track
  // range and the media range differ in their start.
  auto const media = video(Range<OrvTime>(100, 50));

  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 50));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(100, 50));
  // The limits are those of the whole track, 0 to 900, not of the part in use.
  EXPECT_EQ(media->minMediaStart(), 0.0);
  EXPECT_EQ(media->maxMediaEnd(), 900.0);
  EXPECT_EQ(media->source(), source);
  EXPECT_EQ(media->trackNumber(), 0u);
  EXPECT_EQ(media->fileName(), "clip.avi");
  EXPECT_EQ(media->containerFileName(), "clip.avi");
  EXPECT_EQ(media->numParameters(), 1);
  EXPECT_EQ(media->numAttributes(), 1);
  ASSERT_NE(media->screenMetaData(), nullptr);
  // The attribute exists, but holds no value for a media just made.
  EXPECT_EQ(std::as_const(*media).screenMetaData()->value(), nullptr);

  // Trimming follows the source: the start moves the media start, within the track.
  ParentlessMediaEditor(media).trimStart(-100);
  // Trimming by -100 moves the media start from 100 to 0 and lengthens the duration from 50 to
  // 150.
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 150));
  // The media start is now at the minimum of 0, so even one unit further back is refused.
  EXPECT_FALSE(media->validTrimStart(-1));
}

TEST_F(StandardVMFileTest, RefusesTracksThatAreNoVideo) {
  // Tracks 1 and 2 exist but are a still and a sound, so the kind of track is refused. Track 3 is
  // past the last one and fails earlier, at the index, with another message.
  EXPECT_EQ(messageOf([&] { video(Range<OrvTime>(0, 1), 1); }),
            "trying to make a StandardVMFile with an invalid source track");
  EXPECT_EQ(messageOf([&] { video(Range<OrvTime>(0, 1), 2); }),
            "trying to make a StandardVMFile with an invalid source track");
  EXPECT_EQ(messageOf([&] { video(Range<OrvTime>(0, 1), 3); }), "invalid track index");
  // The delete would free the media if create returned one instead of throwing, so a failing test
  // would not leak.
  EXPECT_EQ(
      messageOf([&] { delete StandardVMFile::create(Range<OrvTime>(0, 1), project, nullptr, 0); }),
      "attempting to use the source of a media that has none");
}

// The first double is the maximum, the second the minimum; the frame has no effect.
TEST_F(StandardVMFileTest, MadeFromAFileNameHasNoSource) {
  std::shared_ptr<StandardVMFile> const media(StandardVMFile::create(
      Range<OrvTime>(10, 20), Rect<float>(0, 0, 1920, 1080), project, "movie.mov", 900, 0, 3));

  EXPECT_EQ(media->minMediaStart(), 0.0);
  EXPECT_EQ(media->maxMediaEnd(), 900.0);
  EXPECT_EQ(media->source(), nullptr);
  EXPECT_EQ(media->trackNumber(), 3u);
  EXPECT_EQ(media->fileName(), "movie.mov");
  EXPECT_EQ(media->containerFileName(), "movie.mov");
  EXPECT_FALSE(media->isInstanceOf(source));
  std::string const xml = writeXml(*media);
  // With no source to number, src is written as the largest unsigned 32-bit value. Only the start
  // tag is compared here.
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<VMFile id=\"1\" start=\"0\" duration=\"20\" scalar=\"1/1\" mediaStart=\"10/1\" "
            "mediaDuration=\"20/1\" trackNumber=\"3\" src=\"4294967295\" >");
}

TEST_F(StandardVMFileTest, WritesItsTrackAndTheSourcesIdentifier) {
  auto const media = video();
  // The media takes identifier 1 and the source 2 while the start tag is written, which is why the
  // shared body starts at 3.
  EXPECT_EQ(writeXml(*media),
            std::string("<VMFile id=\"1\" start=\"0\" duration=\"900\" scalar=\"1/1\" "
                        "mediaStart=\"0/1\" mediaDuration=\"900/1\" trackNumber=\"0\" "
                        "src=\"2\" >\n") +
                kFreshBody);

  // The number the source has in the document, wherever it was given.
  std::string const xml = writeXml(*media, [&](XMLOptions& options) { source->xmlIdent(options); });
  // The callback numbers the source before the media is written, so the source has 1 and the media
  // 2, the reverse of the case above.
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<VMFile id=\"2\" start=\"0\" duration=\"900\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"900/1\" trackNumber=\"0\" src=\"1\" >");
}

TEST_F(StandardVMFileTest, WritesTheTableOfContentsAfterTheOpacityOnceKeyframed) {
  auto const media = video();
  media->toc()->setKeyFrame(0, "Intro", 0);
  std::string const xml = writeXml(*media);

  // Compares from the opacity to the end of the document. The table of contents takes 34 and its
  // keyframe 35, which puts the ident attribute at 36. If the opacity had another identifier, find
  // would fail and substr would throw.
  EXPECT_EQ(xml.substr(xml.find("  <InterpolatingParam id=\"33\"")),
            "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
            "  <Parameter id=\"34\"  name=\"toc\">\n"
            "   <Keyframes>\n"
            "   <Keyframe id=\"35\"  time=\"0/1\" value=\"Intro\" leadInLength=\"0/1\" />\n"
            "   </Keyframes>\n"
            "  </Parameter>\n"
            " </Parameters>\n"
            " <Attributes>\n"
            "  <Attribute id=\"36\" value=\"\" name=\"ident\"/>\n"
            " </Attributes>\n"
            "</VMFile>\n");
}

TEST_F(StandardVMFileTest, ListsTwentySixParametersWhileCountingOne) {
  auto const media = video();
  auto const parameters = media->parameterVector();
  // Must stop the test on failure, because the lines below index up to 25.
  ASSERT_EQ(parameters->size(), 26u);
  EXPECT_EQ((*parameters)[0]->name(), "translation0");
  EXPECT_EQ((*parameters)[15]->name(), "sourceCrop0");
  EXPECT_EQ((*parameters)[23], media->opacity());
  // The table of contents and the quiz are listed even without keyframes, although the XML leaves
  // them out until they have one.
  EXPECT_EQ((*parameters)[24], media->toc());
  EXPECT_EQ((*parameters)[25], media->quiz());
  EXPECT_EQ(media->numParameters(), 1);
}

// A clone shares the screen-metadata attribute (a change shows in both) and nothing else;
// it keeps working once its original is gone.
TEST_F(StandardVMFileTest, CloneSharesOnlyTheScreenMetaData) {
  auto original = video(Range<OrvTime>(100, 50));
  // The modification refers to the original's opacity. The clone must point its own modification
  // at its own opacity, or its fade would act on the original; the check on outs[0] covers this.
  original->addRightEdgeModification("out", EdgeModification(original->opacity(), FadeInFunc()));
  auto const copy = sharedClone(*original);

  EXPECT_EQ(copy->screenMetaData(), original->screenMetaData());
  EXPECT_NE(copy->opacity(), original->opacity());
  EXPECT_NE(copy->fileMediaRepresentation(), original->fileMediaRepresentation());
  auto const outs = copy->rightEdgeModifications("out");
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].parameter(), copy->opacity());

  // Trimming the copy by 10 turns (100, 50) into (110, 40), while the original must stay as it
  // was.
  ParentlessMediaEditor(copy).trimStart(10);
  EXPECT_EQ(original->rationalMediaRange(), Range<SafeRational>(100, 50));
  // Releases the original before the copy is read again, so a copy that still leaned on it would
  // show here.
  original.reset();
  EXPECT_EQ(copy->rationalMediaRange(), Range<SafeRational>(110, 40));
  EXPECT_EQ(copy->fileName(), "clip.avi");
  // cloneWithSource hands over a raw pointer, owned here. The clone of a clone keeps the trimmed
  // range.
  std::unique_ptr<StandardVMFile> const onward(copy->cloneWithSource(source));
  ASSERT_NE(onward, nullptr);
  EXPECT_EQ(onward->rationalMediaRange(), Range<SafeRational>(110, 40));
}

TEST_F(StandardVMFileTest, DispatchesAsAStandardVideoFile) {
  auto const media = video();
  MediaDispatchRecorder recorder;

  // The recorder serves as both kinds of dispatcher, so the cast chooses the overload. viaConst
  // then tells which path was taken.
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "StandardVMFile");
  EXPECT_EQ(recorder.media, static_cast<void const*>(media.get()));
  EXPECT_FALSE(recorder.viaConst);

  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "StandardVMFile");
  EXPECT_TRUE(recorder.viaConst);

  // Held by a unique_ptr, so no shared_ptr owns this clone. The non-const dispatch needs a shared
  // pointer to the media and throws bad_weak_ptr instead.
  std::unique_ptr<StandardVMFile> const unowned(media->clone());
  EXPECT_THROW(unowned->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder)),
               std::bad_weak_ptr);
}

}  // namespace
}  // namespace Orvanta
