/*
 * Checks a ScreenVMFile, a video whose cursor and window data come from stream files listed with
 * its track. A stream is loaded by the ScreenMetaData on first use, and the media lays a
 * DiffParameter over it that holds its own edits. Cursor opacity and cursor scale belong to the
 * media itself and need no metadata. The tests follow that layering through replaced metadata,
 * renamed files, XML, clones and concurrent first reads. A fake loader records each load, which
 * shows when a file is read and how often.
 */
#include "orvanta/media/kinds/ScreenVMFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/kinds/StandardVMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/model/MTVector.h"
#include "orvanta/model/sharedClone.h"
#include "orvanta/parameters/DiffParameter.h"
#include "orvanta/project/Source.h"
#include "support/media/FakeScreenMetaDataLoader.h"
#include "support/media/FreshVisualFileXml.h"
#include "support/media/MediaDispatchRecorder.h"
#include "support/media/StatsSource.h"
#include "support/project/FakeProject.h"
#include "support/project/XmlWrite.h"
#include "support/text/CoutCapture.h"
#include "support/text/ExceptionMessage.h"
#include "support/text/StreamCapture.h"
#include "support/text/Times.h"
#include "support/threads/ReadTogether.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::FakeScreenMetaDataLoader;
using testing::freshTransformerXml;
using testing::messageOf;
using testing::ScopedScreenMetaDataLoader;
using testing::writeXml;

// Expected text whenever a stream is asked for, or an edited one is written, while the metadata
// attribute is null.
constexpr char const* kNoMetaData = "ScreenVMFile returnOrCreate - no metaData";

using testing::t;

// A recording whose first track lists its stream files, beside a plain video and a sound
// track; the loader knows the cursor location stream.
class ScreenVMFileTest : public ::testing::Test {
 protected:
  // Runs after the source member has been built. Adding the files this late works because streams
  // are loaded on first use, not when the source is made.
  ScreenVMFileTest() {
    loader_.addFile<Point>("/rec/cursorlocation.dat", {{0, Point(1, 1, 0)}, {30, Point(4, 4, 0)}});
    loader_.addFile<Point>("/rec2/cursorlocation.dat", {{10, Point(9, 9, 0)}});
  }

  static MediaFileStats::TrackStats recordingTrack(Range<long long> range) {
    MediaFileStats::TrackStats track = testing::videoTrack(range, Rect<int>(0, 0, 1280, 720));
    // Listing stream files is what makes the source create a screen video for this track; without
    // the list it creates a standard one. The second file is not known to the loader.
    track.metaData = {"/rec/cursorlocation.dat", "/rec/frontmost.dat"};
    return track;
  }
  // The source's own screen video of track 0.
  std::shared_ptr<ScreenVMFile> screenVideo() const {
    // The source hands out its media as const. The cast gives tests write access to the source's
    // own object, so their edits land on that object and not on a copy.
    return std::const_pointer_cast<ScreenVMFile>(
        std::dynamic_pointer_cast<ScreenVMFile const>(source_->mediaForTrackNumber(0)));
  }
  // A new screen video of track 0 with its own metadata, which a test may rename.
  std::shared_ptr<ScreenVMFile> ownedVideo(std::shared_ptr<ScreenMetaData>* metaData) const {
    // The create functions return raw pointers that the caller owns, so each result goes straight
    // into a shared pointer.
    std::shared_ptr<ScreenVMFile> media(
        ScreenVMFile::create(Range<OrvTime>(0, 900), project_, source_, 0));
    std::shared_ptr<ScreenMetaData> made(ScreenMetaData::create(project_, media, {}, media));
    // Names the cursor location file only. Renaming it later affects this metadata and leaves the
    // source's own untouched.
    made->setCursorLocationFilename("/rec/cursorlocation.dat");
    media->screenMetaData()->setValue(made);
    *metaData = made;
    return media;
  }

  // Streams the recording does not have are reported as missing.
  testing::CoutCapture out_;
  // Like the output capture above it, declared before the other members and so destroyed after
  // them; messages printed during their teardown are still caught.
  testing::StreamCapture errors_{std::cerr};
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  FakeScreenMetaDataLoader loader_;
  // Holds a pointer to the loader, so the loader must be declared first; it is then also destroyed
  // after this registration has ended.
  ScopedScreenMetaDataLoader installed_{&loader_};
  std::shared_ptr<Source> source_ = testing::statsSource(
      project_,
      {recordingTrack({0, 900}), testing::videoTrack({0, 900}), testing::audioTrack({0, 900}, 2)},
      "rec.tolvex");
};

TEST_F(ScreenVMFileTest, ASourceMakesAScreenVideoOfEachTrackThatListsStreamFiles) {
  auto const media = screenVideo();
  ASSERT_TRUE(media);
  EXPECT_EQ(media->description(), "ScreenVMFile");
  // The video made by the source refers to the metadata the source keeps for it, not to a second
  // set.
  EXPECT_EQ(media->screenMetaData()->value(), source_->screenMetaDataForMedia(media));
  EXPECT_EQ(media->screenMetaData()->value()->cursorLocationFilename(), "/rec/cursorlocation.dat");
  EXPECT_TRUE(std::dynamic_pointer_cast<StandardVMFile const>(source_->mediaForTrackNumber(1)));

  testing::MediaDispatchRecorder recorder;
  media->receiveDispatcher(static_cast<MediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ScreenVMFile");
  std::as_const(*media).receiveDispatcher(static_cast<ConstMediaDispatcher*>(&recorder));
  EXPECT_EQ(recorder.kind, "ScreenVMFile");

  // The streams of the recording, loaded on first use.
  auto const cursor = media->cursorLocation();
  EXPECT_EQ(cursor->name(), "cursorLocation");
  EXPECT_EQ(*cursor->keyFrameTimes(), (std::vector<RationalTime>{t(0), t(30)}));
  // One load, although the track lists two files: asking for the cursor location reads nothing
  // else.
  EXPECT_EQ(loader_.loads(), std::vector<std::string>{"cursorLocation /rec/cursorlocation.dat"});
}

TEST_F(ScreenVMFileTest, IsMadeOnlyOnAVideoTrackThatListsStreamFiles) {
  auto const media = screenVideo();
  // Both of the media's own parameters start with a single keyframe of 1.0 at time 0, unlike those
  // of a screen still, which start empty.
  for (auto const& own : {media->cursorOpacity(), media->cursorScale()}) {
    EXPECT_EQ(*own->keyFrameTimes(), std::vector<RationalTime>{t(0)});
    EXPECT_EQ(own->valueAtTime(t(0)), 1.0);
  }
  EXPECT_EQ(messageOf([&] {
              // Track 1 is a video without stream files and track 2 is sound; both are refused
              // with the same message. Index 7 does not exist and fails with a different one. The
              // delete frees the object should create return after all.
              delete ScreenVMFile::create({0, 900}, project_, source_, 1);
            }),
            "trying to make a ScreenVMFile with an invalid source track");
  EXPECT_EQ(messageOf([&] {
              delete ScreenVMFile::create({0, 900}, project_, source_, 2);
            }),
            "trying to make a ScreenVMFile with an invalid source track");
  EXPECT_EQ(messageOf([&] {
              delete ScreenVMFile::create({0, 900}, project_, source_, 7);
            }),
            "invalid track index");
}

TEST_F(ScreenVMFileTest, ItsMediaLimitsAreTheTracksStartAndEnd) {
  auto const late = testing::statsSource(project_, {recordingTrack({100, 300})}, "late.tolvex");
  std::unique_ptr<ScreenVMFile> const media(
      ScreenVMFile::create(Range<OrvTime>(100, 300), project_, late, 0));
  // The track range is start 100 and length 300, so the media may reach from 100 to 400. Reading
  // the second number as an end would give 300.
  EXPECT_EQ(media->minMediaStart(), 100.0);
  EXPECT_EQ(media->maxMediaEnd(), 400.0);
}

TEST_F(ScreenVMFileTest, StreamsNeedTheMetaDataAndAreMadeOnce) {
  std::unique_ptr<ScreenVMFile> const media(
      ScreenVMFile::create(Range<OrvTime>(0, 900), project_, source_, 0));
  // Without metadata the time mapping works and returns 7/2 unchanged, and the media's own cursor
  // opacity is available too.
  EXPECT_EQ(media->effectiveParametricTime(SafeRational(7, 2)), SafeRational(7, 2));
  EXPECT_TRUE(media->cursorOpacity());
  // Ten stream getters, called through a const reference, plus the parameter vector, which has to
  // create the streams it lists and so fails in the same way.
  std::vector<std::function<void()>> const streams = {
      [&] { std::as_const(*media).caretLocation(); },
      [&] { std::as_const(*media).cursorAction(); },
      [&] { std::as_const(*media).cursorImagePath(); },
      [&] { std::as_const(*media).cursorLocation(); },
      [&] { std::as_const(*media).recordedCursorOpacity(); },
      [&] { std::as_const(*media).dirtyRects(); },
      [&] { std::as_const(*media).keyboardAction(); },
      [&] { std::as_const(*media).recordingRegion(); },
      [&] { std::as_const(*media).topmostWindowCoordinates(); },
      [&] { std::as_const(*media).recordingScaleFactor(); },
      [&] { media->parameterVector(); },
  };
  for (auto const& stream : streams) {
    EXPECT_EQ(messageOf(stream), kNoMetaData);
  }

  auto const metaData = source_->screenMetaDataForMedia(source_->mediaForTrackNumber(0));
  media->screenMetaData()->setValue(metaData);
  auto const cursor = media->cursorLocation();
  EXPECT_EQ(cursor->name(), "cursorLocation");
  // The second call returns the parameter made by the first, so callers can hold on to it.
  EXPECT_EQ(media->cursorLocation(), cursor);
  // The media's parameter is a layer over the metadata's one; edits go into the layer.
  EXPECT_EQ(std::dynamic_pointer_cast<DiffParameter<Point>>(cursor)->source(),
            metaData->cursorLocation());

  // The cursor parameter already exists at this point, but the getter checks for metadata first
  // and still throws.
  media->screenMetaData()->setValue(nullptr);
  EXPECT_EQ(messageOf([&] { media->cursorLocation(); }), kNoMetaData);
}

TEST_F(ScreenVMFileTest, StreamsMadeOverOneMetaDataStayOnIt) {
  std::shared_ptr<ScreenMetaData> first;
  auto const media = ownedVideo(&first);
  auto const cursor = media->cursorLocation();
  std::shared_ptr<ScreenMetaData> const second(ScreenMetaData::create(project_, media, {}, media));
  // Replacing the metadata does not move a parameter that was already made: the cursor location
  // stays the same object. Window coordinates, first asked for after the change, are laid over the
  // second metadata. One media can thus have streams over two metadata objects.
  media->screenMetaData()->setValue(second);
  EXPECT_EQ(media->cursorLocation(), cursor);
  EXPECT_EQ(std::dynamic_pointer_cast<DiffParameter<Rect<float>> const>(
                std::as_const(*media).topmostWindowCoordinates())
                ->source(),
            second->topmostWindowCoordinates());
}

TEST_F(ScreenVMFileTest, ARenamedStreamFileReloadsUnderTheEdits) {
  std::shared_ptr<ScreenMetaData> metaData;
  auto const media = ownedVideo(&metaData);
  auto const cursor = media->cursorLocation();
  // An edit at 20 between the file's keyframes at 0 and 30. It lives in the media's layer, so it
  // can survive a change of file.
  cursor->setKeyFrame(t(20), Point(5, 5, 0), t(0));
  ASSERT_EQ(*cursor->keyFrameTimes(), (std::vector<RationalTime>{t(0), t(20), t(30)}));

  metaData->setCursorLocationFilename("/rec2/cursorlocation.dat");
  EXPECT_EQ(media->cursorLocation(), cursor);
  // The old file's keyframes at 0 and 30 are gone, the new file's single one at 10 has come in,
  // and the edit at 20 remains. The parameter object is still the same, so holders see the new
  // data without asking again.
  EXPECT_EQ(*cursor->keyFrameTimes(), (std::vector<RationalTime>{t(10), t(20)}));
  EXPECT_EQ(cursor->valueAtTime(t(10)), Point(9, 9, 0));
  EXPECT_EQ(cursor->valueAtTime(t(20)), Point(5, 5, 0));
  // One load for each file name: the rename causes a second load, and the repeated reads add none.
  EXPECT_EQ(loader_.loads(), (std::vector<std::string>{"cursorLocation /rec/cursorlocation.dat",
                                                       "cursorLocation /rec2/cursorlocation.dat"}));
}

TEST_F(ScreenVMFileTest, ARecordingWithoutOpacityReadsAsOpaque) {
  auto const media = screenVideo();
  auto const opacity = std::as_const(*media).recordedCursorOpacity();
  // The fallback is a keyframe of 1.0 at time 0, which then holds at any later time, such as 500.
  EXPECT_EQ(*opacity->keyFrameTimes(), std::vector<RationalTime>{t(0)});
  EXPECT_EQ(opacity->valueAtTime(t(500)), 1.0);
  // The fallback sits in the media's layer. The shared metadata keeps its zero keyframes, so it
  // still says that nothing was recorded.
  EXPECT_EQ(media->screenMetaData()->value()->recordedCursorOpacity()->numKeyFrames(), 0);
}

TEST_F(ScreenVMFileTest, ListsItsScreenParametersAfterTheVisualOnes) {
  auto const media = screenVideo();
  auto const parameters = media->parameterVector();
  // 26 visual parameters followed by 8 screen ones. Recorded cursor opacity is not among them,
  // although a screen still lists it.
  ASSERT_EQ(parameters->size(), 34u);
  std::vector<std::string> names;
  for (std::size_t i = 26; i < parameters->size(); ++i) {
    names.push_back((*parameters)[i]->name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"cursorLocation", "topmostWindowCoordinates",
                                             "cursorAction", "cursorImagePath", "dirtyRects",
                                             "recordingRegion", "cursorOpacity", "cursorScale"}));
  EXPECT_EQ((*parameters)[23], media->opacity());
  // Here the count equals the size of the vector, unlike for a screen still.
  EXPECT_EQ(media->numParameters(), 34);
  EXPECT_TRUE(media->hasParameter(media->opacity()));
  EXPECT_TRUE(media->hasParameter(media->cursorScale()));
  EXPECT_TRUE(media->hasParameter(media->cursorLocation()));
  // Caret location can be read from the media but is not in its list, so it does not count as one
  // of its parameters.
  EXPECT_FALSE(media->hasParameter(std::as_const(*media).caretLocation()));
}

TEST_F(ScreenVMFileTest, WritesOnlyTheStreamsEditedThroughIt) {
  auto const media = screenVideo();
  std::string xml = writeXml(*media);
  EXPECT_EQ(xml.substr(0, xml.find('\n')),
            "<ScreenVMFile id=\"1\" start=\"0\" duration=\"900\" scalar=\"1/1\" mediaStart=\"0/1\" "
            "mediaDuration=\"900/1\" trackNumber=\"0\" src=\"2\" >");
  // No stream was edited, so cursorOpacity follows opacity directly; these two and cursorScale are
  // the media's own.
  EXPECT_EQ(
      xml.substr(xml.find("  <InterpolatingParam id=\"33\"")),
      "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
      "  <InterpolatingParam id=\"34\" interp=\"linr\" value=\"1\"  name=\"cursorOpacity\"/>\n"
      "  <InterpolatingParam id=\"35\" interp=\"linr\" value=\"1\"  name=\"cursorScale\"/>\n"
      " </Parameters>\n"
      " <Attributes>\n"
      "  <Attribute id=\"36\" value=\"\" name=\"ident\"/>\n"
      " </Attributes>\n"
      "</ScreenVMFile>\n");

  // Removing a keyframe that comes from the file counts as an edit. It is written as a
  // RemovedKeyframe entry, since the file itself still has it.
  media->cursorLocation()->removeKeyFrame(t(30));
  media->topmostWindowCoordinates();  // made, not edited
  // Merely reading this stream puts the fallback keyframe into the layer, so it is written like an
  // edit, unlike the window coordinates above.
  std::as_const(*media).recordedCursorOpacity();
  xml = writeXml(*media);
  // Each DiffParameter takes two ids, its own and one for the parameter beneath it: 34 with 35 and
  // 36 with 37. The fallback keyframe takes 38, which moves cursorOpacity from 34 to 39.
  EXPECT_EQ(
      xml.substr(xml.find("  <InterpolatingParam id=\"33\"")),
      "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
      "  <DiffParameter id=\"34\" srcParam=\"35\" name=\"cursorLocation\"  >\n"
      "   <Keyframes>\n"
      "   <RemovedKeyframe time=\"30/1\" />\n"
      "   </Keyframes>\n"
      "  </DiffParameter>\n"
      "  <DiffParameter id=\"36\" srcParam=\"37\" name=\"recordedCursorOpacity\"  >\n"
      "   <Keyframes>\n"
      "   <Keyframe id=\"38\"  time=\"0/1\" value=\"1\" leadInLength=\"0/1\" />\n"
      "   </Keyframes>\n"
      "  </DiffParameter>\n"
      "  <InterpolatingParam id=\"39\" interp=\"linr\" value=\"1\"  name=\"cursorOpacity\"/>\n"
      "  <InterpolatingParam id=\"40\" interp=\"linr\" value=\"1\"  name=\"cursorScale\"/>\n"
      " </Parameters>\n"
      " <Attributes>\n"
      "  <Attribute id=\"41\" value=\"\" name=\"ident\"/>\n"
      " </Attributes>\n"
      "</ScreenVMFile>\n");

  // Edited streams need the metadata to be written; a source that is gone is written as none.
  media->screenMetaData()->setValue(nullptr);
  // The removed keyframe belongs to a layer that must name its source parameter, and without
  // metadata there is none to name.
  EXPECT_EQ(messageOf([&] { writeXml(*media); }), kNoMetaData);
}

TEST_F(ScreenVMFileTest, IsWrittenWithoutMetaDataWhileNoStreamWasEdited) {
  std::shared_ptr<ScreenVMFile> const media(
      ScreenVMFile::create(Range<OrvTime>(0, 900), project_, source_, 0));
  ASSERT_EQ(media->screenMetaData()->value(), nullptr);
  // The count is available without metadata, while asking for the vector itself would throw.
  EXPECT_EQ(media->numParameters(), 34);
  // Ids 1 and 2 go to the media and its source, so the transformer starts at 3. The crops start at
  // 23, and each takes five ids, one for itself and four for its sides.
  EXPECT_EQ(
      writeXml(*media),
      "<ScreenVMFile id=\"1\" start=\"0\" duration=\"900\" scalar=\"1/1\" mediaStart=\"0/1\" "
      "mediaDuration=\"900/1\" trackNumber=\"0\" src=\"2\" >\n" +
          freshTransformerXml(3) +
          " <Parameters>\n"
          "  <VectorParam id=\"23\"  name=\"sourceCrop\">\n"
          "   <InterpolatingParam id=\"24\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"25\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"26\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"27\" interp=\"linr\" value=\"0\"  />\n"
          "  </VectorParam>\n"
          "  <VectorParam id=\"28\"  name=\"geometryCrop\">\n"
          "   <InterpolatingParam id=\"29\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"30\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"31\" interp=\"linr\" value=\"0\"  />\n"
          "   <InterpolatingParam id=\"32\" interp=\"linr\" value=\"0\"  />\n"
          "  </VectorParam>\n"
          "  <InterpolatingParam id=\"33\" interp=\"linr\" value=\"1\"  name=\"opacity\"/>\n"
          "  <InterpolatingParam id=\"34\" interp=\"linr\" value=\"1\"  name=\"cursorOpacity\"/>\n"
          "  <InterpolatingParam id=\"35\" interp=\"linr\" value=\"1\"  name=\"cursorScale\"/>\n"
          " </Parameters>\n"
          " <Attributes>\n"
          "  <Attribute id=\"36\" value=\"\" name=\"ident\"/>\n"
          " </Attributes>\n"
          "</ScreenVMFile>\n");
}

TEST_F(ScreenVMFileTest, ACloneSharesTheMetaDataAndCopiesItsOwnEdits) {
  auto const original = screenVideo();
  auto const cursor = original->cursorLocation();
  // Leaves only the keyframe at 0, an edit the clone has to take over.
  cursor->removeKeyFrame(t(30));
  std::as_const(*original).recordedCursorOpacity();
  // Makes this stream before cloning, so that the clone has an existing layer to copy.
  std::as_const(*original).recordingScaleFactor();

  auto const copy = sharedClone(*original);
  // The very same attribute object, so setting new metadata through one of the two also changes it
  // for the other.
  EXPECT_EQ(copy->screenMetaData(), original->screenMetaData());
  EXPECT_NE(copy->cursorOpacity(), original->cursorOpacity());
  EXPECT_NE(copy->cursorScale(), original->cursorScale());
  auto const copied = copy->cursorLocation();
  EXPECT_NE(copied, cursor);
  EXPECT_EQ(*copied->keyFrameTimes(), std::vector<RationalTime>{t(0)});
  // The layers are separate, but both lie over the same metadata parameter, which is why no second
  // load is needed.
  EXPECT_EQ(std::dynamic_pointer_cast<DiffParameter<Point>>(copied)->source(),
            std::dynamic_pointer_cast<DiffParameter<Point>>(cursor)->source());
  EXPECT_NE(std::as_const(*copy).recordedCursorOpacity(),
            std::as_const(*original).recordedCursorOpacity());
  EXPECT_NE(std::as_const(*copy).recordingScaleFactor(),
            std::as_const(*original).recordingScaleFactor());

  copied->setKeyFrame(t(15), Point(7, 7, 0), t(0));
  copy->cursorOpacity()->setKeyFrame(t(10), 0.5, t(0));
  // The original still has just its keyframe at 0: the one added at 15 went into the clone's layer
  // alone. The same holds for the opacity keyframe at 10.
  EXPECT_EQ(cursor->numKeyFrames(), 1);
  EXPECT_EQ(original->cursorOpacity()->numKeyFrames(), 1);
  // The stream was loaded once, for both.
  EXPECT_EQ(loader_.loads(), std::vector<std::string>{"cursorLocation /rec/cursorlocation.dat"});
}

// A clone's own parameters consult the clone, and forget it when it dies.
TEST_F(ScreenVMFileTest, ItsOwnParametersOutliveIt) {
  auto media = screenVideo();
  auto copy = sharedClone(*media);
  auto const scale = copy->cursorScale();
  // Joins the initial keyframe of 1.0 at 0, so time 5 lies halfway between 1.0 and 3.0 and reads
  // 2.0.
  scale->setKeyFrame(t(10), 3.0, t(0));
  std::shared_ptr<Parameter<double>> const opacity = copy->cursorOpacity();
  media.reset();
  EXPECT_EQ(scale->valueAtTime(t(5)), 2.0);
  EXPECT_EQ(opacity->valueAtTime(t(5)), 1.0);
  copy.reset();
  // Time 5 is far from both keyframes, so the value is the plain blend with or without the clone.
  // The point is that reading still works after the clone has been released.
  EXPECT_EQ(scale->valueAtTime(t(5)), 2.0);
}

TEST_F(ScreenVMFileTest, ConcurrentFirstReadsOfAVideoAndItsCloneShareOneLoad) {
  auto const original = screenVideo();
  // Cloned before any stream was made, so both videos have yet to create their cursor parameter
  // when the readers start.
  auto const copy = sharedClone(*original);
  // The counter sits behind a shared pointer so that copies of the callable share it. Even calls
  // read the original and odd ones the clone, and each returns its media together with the
  // parameter it got.
  auto const seen =
      testing::readTogether(*project_->mutex(), 8, [&, n = std::make_shared<std::atomic<int>>(0)] {
        ScreenVMFile const& media = (*n)++ % 2 == 0 ? *original : *copy;
        return std::make_pair(&media,
                              std::shared_ptr<ParameterInterface const>(media.cursorLocation()));
      });
  for (auto const& [media, cursor] : seen) {
    // Each reader must have received the parameter its media kept; a second one created in a race
    // would differ from it.
    EXPECT_EQ(cursor, std::shared_ptr<ParameterInterface const>(media->cursorLocation()));
  }
  // Each video has its own layer, yet the load list below has one entry, since both lie over the
  // same metadata.
  EXPECT_NE(std::as_const(*original).cursorLocation(), std::as_const(*copy).cursorLocation());
  EXPECT_EQ(loader_.loads(), std::vector<std::string>{"cursorLocation /rec/cursorlocation.dat"});
}

}  // namespace
}  // namespace Orvanta
