/*
 * Exercises a still image taken from one track of a source: its timing, its size, its saved XML,
 * its clones and its dispatch. The tests build a still on the fixture's fake project and
 * three-track source, change its timing through ParentlessMediaEditor, and read the result back
 * from the still or from the XML. Identifiers in the XML are numbered as they are first asked for
 * while writing, so the expected texts depend on the order of writing. The still does not keep its
 * source alive; the fixture's pointer does, and tests that need the source must leave that pointer
 * set.
 */
#include "orvanta/media/kinds/IMFile.h"

#include <gtest/gtest.h>

#include <memory>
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

class IMFileTest : public ::testing::Test {
 protected:
  // Must stay above the source: members are initialised in the order of their declaration, and the
  // source is built from this project.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  // Track 0: a picture of 800 by 600; track 1: a video over (0, 900) of 640 by 480; track 2:
  // an audio track.
  std::shared_ptr<Source> source = testing::statsSource(
      project, {testing::stillTrack(Rect<int>(0, 0, 800, 600)),
                testing::videoTrack(Range<long long>(0, 900), Rect<int>(0, 0, 640, 480)),
                testing::audioTrack(Range<long long>(0, 900), 2)});

  // Makes a separate still on each call, with media start 0 and duration 1 on track 0, so edits to
  // one do not reach another.
  std::shared_ptr<IMFile> picture() { return std::make_shared<IMFile>(0, 1, project, source, 0); }
};

TEST_F(IMFileTest, IsAStillOfItsSourceTrack) {
  auto const media = std::make_shared<IMFile>(0, 1, project, source, 0);

  // A range is a start and a length, not a start and an end. In track time the still begins at 0
  // and lasts for the duration given to the constructor.
  EXPECT_EQ(media->trackRange(), Range<OrvTime>(0, 1));
  EXPECT_EQ(media->rationalMediaRange(), Range<SafeRational>(0, 1));
  EXPECT_EQ(media->visualMediaRange(), Range<double>(0, 1));
  EXPECT_EQ(media->minMediaStart(), 0.0);
  EXPECT_EQ(media->maxMediaEnd(), 1.0);
  EXPECT_EQ(media->width(0), 800.0F);
  // Size is asked for at a time, and the time may be a fraction or lie past the still's length of
  // 1; the picture's 600 is returned all the same.
  EXPECT_EQ(media->height(SafeRational(77, 2)), 600.0F);
  EXPECT_EQ(media->source(), source);
  EXPECT_EQ(media->trackNumber(), 0u);
  EXPECT_EQ(media->fileName(), "clip.avi");
  EXPECT_EQ(media->containerFileName(), "clip.avi");
  EXPECT_EQ(media->description(), "");
  // This count is not the length of the list from parameterVector(), which holds 26 entries for
  // the same kind of still.
  EXPECT_EQ(media->numParameters(), 1);
  EXPECT_EQ(media->numAttributes(), 1);
  // The attribute exists from the start but has no value yet, so callers have two separate nulls
  // to tell apart.
  ASSERT_NE(media->screenMetaData(), nullptr);
  EXPECT_EQ(media->screenMetaData()->value(), nullptr);

  // A frame of the video track: limits of that track, the frame's time as media start.
  auto const frame = std::make_shared<IMFile>(102, 150, project, source, 1);
  EXPECT_EQ(frame->trackRange(), Range<OrvTime>(0, 150));
  // The duration of 150 stretches the frame's time on the track, while the media range stays one
  // unit long at 102.
  EXPECT_EQ(frame->rationalMediaRange(), Range<SafeRational>(102, 1));
  EXPECT_EQ(frame->minMediaStart(), 0.0);
  EXPECT_EQ(frame->maxMediaEnd(), 900.0);
  EXPECT_EQ(frame->width(5), 640.0F);
  EXPECT_EQ(frame->height(5), 480.0F);
}

TEST_F(IMFileTest, RefusesTracksThatAreNoPictureOrVideo) {
  // Three refusals with three messages: track 2 exists but is audio, track 3 is one past the last
  // of the three tracks, and a null source fails before any track can be looked up.
  EXPECT_EQ(messageOf([&] { IMFile(0, 1, project, source, 2); }),
            "trying to make an AbstractIMFile with an invalid source track");
  EXPECT_EQ(messageOf([&] { IMFile(0, 1, project, source, 3); }), "invalid track index");
  EXPECT_EQ(messageOf([&] { IMFile(0, 1, project, nullptr, 0); }),
            "attempting to use the source of a media that has none");
}

TEST_F(IMFileTest, ShowsOnlyItsOwnSource) {
  auto const media = picture();
  // Belongs to the same project and also has a picture track, so the match must rest on which
  // source object it is and not on what the source contains.
  auto const lookalike = testing::statsSource(project, {testing::stillTrack()});

  EXPECT_TRUE(media->isInstanceOf(source));
  EXPECT_FALSE(media->isInstanceOf(lookalike));
  EXPECT_FALSE(media->isInstanceOf(nullptr));
}

// Without its source a still has no size to tell, but it still saves.
TEST_F(IMFileTest, OutlivesItsSource) {
  auto const media = picture();
  // Drops the last owning pointer. The still sees this at once: names become empty strings, while
  // sizes throw because they must be read from the source.
  source.reset();

  EXPECT_EQ(media->source(), nullptr);
  EXPECT_EQ(media->fileName(), "");
  EXPECT_EQ(media->containerFileName(), "");
  EXPECT_EQ(messageOf([&] { media->width(0); }),
            "attempting to use the source of a media that has none");
  EXPECT_EQ(messageOf([&] { media->height(0); }),
            "attempting to use the source of a media that has none");
  // Saving must not throw here. With no source to identify, src is written as 4294967295, the
  // largest unsigned 32-bit number, and the timing attributes are written as usual.
  std::string const xml = writeXml(*media);
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<IMFile id=\"1\" start=\"0\" duration=\"1\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trackNumber=\"0\" src=\"4294967295\" trimStartSum=\"0/1\" >");
}

TEST_F(IMFileTest, WritesItsTrackItsSourceAndTheVisualBody) {
  auto const media = std::make_shared<IMFile>(0, 100, project, source, 0);
  // Stretching by 2 turns the track length 100 into 200. Trimming 30 from the start then leaves
  // start 30 and length 170, and adds 30 / 2 = 15 to trimStartSum, which is kept in unstretched
  // time. The order matters: trimming before the stretch would have added 30.
  ParentlessMediaEditor(media).rationalStretch(2);
  ParentlessMediaEditor(media).trimStart(30);

  EXPECT_EQ(writeXml(*media),
            "<IMFile id=\"1\" start=\"30\" duration=\"170\" scalar=\"2/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trackNumber=\"0\" src=\"2\" trimStartSum=\"15/1\" >\n" +
                freshVisualFileBody() + "</IMFile>\n");
}

// The source's identifier is the one its own element carries in the same document.
TEST_F(IMFileTest, NamesItsSourceByTheSourcesIdentifierInTheDocument) {
  auto const media = picture();
  // The callback asks for the source's identifier before the still is written, so the source gets
  // 1 and the still 2. Without it the still comes first and its src becomes 2.
  std::string const xml = writeXml(*media, [&](XMLOptions& options) { source->xmlIdent(options); });
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<IMFile id=\"2\" start=\"0\" duration=\"1\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"1/1\" trackNumber=\"0\" src=\"1\" trimStartSum=\"0/1\" >");
}

TEST_F(IMFileTest, WritesTheTableOfContentsAndQuizOnlyOnceKeyframed) {
  auto const media = picture();
  // One keyframe is enough to bring toc into the XML. The quiz parameter is left without one and
  // must be missing from the text below.
  media->toc()->setKeyFrame(0, "Intro", 0);
  std::string const xml = writeXml(*media);
  // The search depends on opacity getting identifier 33. If the numbering changes, find() returns
  // npos and substr() throws std::out_of_range before any comparison is made.
  std::string const tail = xml.substr(xml.find("  <InterpolatingParam id=\"33\""));

  EXPECT_EQ(tail,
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
            "</IMFile>\n");
}

TEST_F(IMFileTest, ListsTheVisualParameters) {
  auto const media = picture();
  // Unlike the XML, this list holds toc and quiz even though neither has a keyframe.
  auto const parameters = media->parameterVector();
  std::vector<std::string> names;
  for (auto const& parameter : *parameters) {
    names.push_back(parameter->name());
  }
  std::vector<std::string> const expected = {
      "translation0",  "translation1",  "translation2",  "rotation0",   "rotation1",
      "rotation2",     "shear0",        "shear1",        "shear2",      "scale0",
      "scale1",        "scale2",        "anchor0",       "anchor1",     "anchor2",
      "sourceCrop0",   "sourceCrop1",   "sourceCrop2",   "sourceCrop3", "geometryCrop0",
      "geometryCrop1", "geometryCrop2", "geometryCrop3", "opacity",     "toc",
      "quiz"};
  EXPECT_EQ(names, expected);
  // Opacity follows 15 transform values and 8 crop values, which puts it at index 23. Code that
  // indexes this list relies on that order.
  EXPECT_EQ((*parameters)[23], media->opacity());
}

// A clone is a media of its own (timing, parameters, binding) that shares the screen-metadata
// attribute and carries the edge modifications over to its own parameters; it keeps working
// once its original is gone.
TEST_F(IMFileTest, CloneIsIndependentButForTheScreenMetaData) {
  auto original = std::make_shared<IMFile>(0, 100, project, source, 0);
  original->addLeftEdgeModification("fade", EdgeModification(original->opacity(), FadeInFunc()));
  original->setLeftEdgeModificationLength("fade", 20);
  auto const copy = sharedClone(*original);

  EXPECT_EQ(copy->screenMetaData(), original->screenMetaData());
  EXPECT_NE(copy->opacity(), original->opacity());
  EXPECT_NE(copy->fileMediaSourceable(), original->fileMediaSourceable());
  auto const fades = copy->leftEdgeModifications("fade");
  ASSERT_EQ(fades.size(), 1u);
  // The modification must point at the clone's opacity. Were it still bound to the original's, the
  // fade would act on the wrong media.
  EXPECT_EQ(fades[0].parameter(), copy->opacity());

  // Trimming the clone's end by 40 takes its length from 100 to 60, and the original must keep
  // 100.
  ParentlessMediaEditor(copy).trimEnd(40);
  EXPECT_EQ(original->trackRange(), Range<OrvTime>(0, 100));
  original.reset();

  EXPECT_EQ(copy->trackRange(), Range<OrvTime>(0, 60));
  EXPECT_EQ(copy->source(), source);
  EXPECT_EQ(copy->trackNumber(), 0u);
  // cloneWithSource() returns a raw pointer that the caller owns, hence the unique_ptr. The new
  // clone starts from the trimmed length of 60.
  std::unique_ptr<IMFile> const onward(copy->cloneWithSource(source));
  ASSERT_NE(onward, nullptr);
  EXPECT_EQ(onward->trackRange(), Range<OrvTime>(0, 60));
}

TEST_F(IMFileTest, DispatchesAsAnImageFile) {
  auto const media = picture();
  MediaDispatchRecorder recorder;

  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "IMFile");
  // Compared as plain addresses, so the recorder must have been handed this very object and not a
  // copy.
  EXPECT_EQ(recorder.media, static_cast<void const*>(media.get()));
  EXPECT_FALSE(recorder.viaConst);

  // The kind and media recorded by the first call would still match here; it is viaConst turning
  // true that proves the const overload ran.
  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "IMFile");
  EXPECT_EQ(recorder.media, static_cast<void const*>(media.get()));
  EXPECT_TRUE(recorder.viaConst);
}

}  // namespace
}  // namespace Orvanta
