/*
 * Pins down how ScreenMetaData names, resolves, loads, reloads, copies, lists and writes its
 * streams of recorded data. The fixture installs a fake loader for the class and gives the object
 * an owner whose path fixes the folder for relative names; a test then sets names, reads streams
 * and looks at what the loader was asked for. The tables of streams and of presence checks run in
 * the same order, so they can be paired by index. Files normally need to be known only to the fake
 * loader, but the recording region is looked up on disk. Console output is captured because
 * several failures are reported there and not thrown.
 */
#include "orvanta/media/screen/ScreenMetaDataImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/foundation/DanglingWeakPtrException.h"
#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/model/XMLOptions.h"
#include "orvanta/parameters/KeyFrame.h"
#include "orvanta/parameters/Parameter.h"
#include "support/media/FakeFileRepresentation.h"
#include "support/media/FakeScreenMetaDataLoader.h"
#include "support/media/ScreenFileNames.h"
#include "support/parameters/FakeParametric.h"
#include "support/project/FakeProject.h"
#include "support/project/TempDir.h"
#include "support/project/XmlWrite.h"
#include "support/text/CoutCapture.h"
#include "support/text/StreamCapture.h"
#include "support/threads/ReadTogether.h"

namespace Orvanta {
namespace {

using testing::CoutCapture;
using testing::FakeFileRepresentation;
using testing::FakeParametric;
using testing::FakeProject;
using testing::FakeScreenMetaDataLoader;
using testing::fileNames;
using testing::ScopedScreenMetaDataLoader;
using testing::StreamCapture;
using testing::TempDir;
using testing::writeXml;

using Stream = std::shared_ptr<ParameterInterface>;

// Compared whole with what(), so a change of wording in the implementation fails the tests.
constexpr char const* kNoLoader = "attempting to lazy load screen meta data without a loader.";

// Every stream: its name, how its file is named (none for the scale factor), how it is read,
// and how the fake loader gets a file of its value type with one keyframe at time 0.
struct StreamCase {
  // Also the name that the loaded parameter carries and that the loader receives; tests compare it
  // with both.
  std::string name;
  // Must be tested before it is called, since calling an empty std::function throws
  // std::bad_function_call.
  std::function<void(ScreenMetaData&, std::string const&)> setFilename;
  // Each reader's typed parameter pointer converts to the common Stream type, which lets one loop
  // handle streams of different value types.
  std::function<Stream(ScreenMetaData const&)> read;
  std::function<void(FakeScreenMetaDataLoader&, std::string const&)> addFile;
};

// Returns a function that keeps its own copy of the value, because it runs after the argument is
// gone. T is deduced from the argument and decides the type of file that is registered, so the
// argument must have the stream's value type: fileOf(3) makes an int file, fileOf(0.5) a double
// file.
template <typename T>
std::function<void(FakeScreenMetaDataLoader&, std::string const&)> fileOf(T value) {
  return [value](FakeScreenMetaDataLoader& loader, std::string const& path) {
    loader.addFile<T>(path, {{0, value}});
  };
}

// The first twelve entries must stay in the order of presenceChecks, because a test pairs the two
// by index. The scale factor has no entry there and therefore comes last; moving it forward would
// shift the pairs.
std::vector<StreamCase> allStreams() {
  using M = ScreenMetaData;
  Rect<float> const rect(1, 2, 3, 4);
  return {
      {"caretLocation", &M::setCaretLocationFilename, &M::caretLocation, fileOf(rect)},
      {"cursorAction", &M::setCursorActionFilename, &M::cursorAction, fileOf(3)},
      {"cursorImagePath", &M::setCursorImagePathFilename, &M::cursorImagePath,
       fileOf(std::string("arrow.png"))},
      {"cursorLocation", &M::setCursorLocationFilename, &M::cursorLocation, fileOf(Point(5, 6, 0))},
      {"recordedCursorOpacity", &M::setRecordedCursorOpacityFilename, &M::recordedCursorOpacity,
       fileOf(0.5)},
      {"dirtyRects", &M::setDirtyRectsFilename, &M::dirtyRects,
       fileOf(std::list<Rect<float>>{rect, rect})},
      {"keyboardAction", &M::setKeyboardActionFilename, &M::keyboardAction,
       fileOf(KeystrokeData())},
      {"recordingRegion", &M::setRecordingRegionFilename, &M::recordingRegion, fileOf(rect)},
      {"topmostWindowCoordinates", &M::setTopmostWindowCoordinatesFilename,
       &M::topmostWindowCoordinates, fileOf(rect)},
      {"slideTitles", &M::setSlideTitlesFilename, &M::slideTitles, fileOf(std::string("t"))},
      {"slideTexts", &M::setSlideTextsFilename, &M::slideTexts, fileOf(std::string("x"))},
      {"slideComments", &M::setSlideCommentsFilename, &M::slideComments, fileOf(std::string("c"))},
      {"recordingScaleFactor", nullptr, &M::recordingScaleFactor, fileOf(2)},
  };
}

// The twelve presence checks, in stream order.
std::vector<std::function<bool(ScreenMetaData const&)>> presenceChecks() {
  using M = ScreenMetaData;
  return {&M::hasCaretLocation,
          &M::hasCursorAction,
          &M::hasCursorImagePath,
          &M::hasCursorLocation,
          &M::hasRecordedCursorOpacity,
          &M::hasDirtyRects,
          &M::hasKeyboardAction,
          &M::hasRecordingRegion,
          &M::hasTopmostWindowCoordinates,
          &M::hasSlideTitles,
          &M::hasSlideTexts,
          &M::hasSlideComments};
}

// Keeps the order of the vector, so comparing the result also checks the order in which streams
// are listed.
std::vector<std::string> namesOf(Parametric::ParameterVector const& parameters) {
  std::vector<std::string> names;
  for (auto const& parameter : parameters) {
    names.push_back(parameter->name());
  }
  return names;
}

// A recording whose container file lies in a real, empty folder: relative stream names
// resolve into that folder.
class ScreenMetaDataImplTest : public ::testing::Test {
 protected:
  // Members are initialized in the order of their declarations: project_ and folder_ exist before
  // owner_ and parent_ use them, and all four before metaData_ is created. The container
  // rec.tolvex is just a path at this point; no such file is made.
  ScreenMetaDataImplTest()
      : owner_(std::make_shared<FakeFileRepresentation>(folder_.root() + "/rec.tolvex")),
        parent_(std::make_shared<FakeParametric>(project_)),
        metaData_(ScreenMetaData::create(project_, owner_, {}, parent_)) {}

  // The path a relative stream name `element` resolves to.
  std::string inFolder(std::string const& element) const { return folder_.root() + "/" + element; }

  // The fixture has to hold the project, because the meta data does not keep it alive and throws
  // when asked for the lock of one that is gone.
  std::shared_ptr<FakeProject> project_ = std::make_shared<FakeProject>();
  TempDir folder_;
  // Its path can be changed after creation, which moves the folder that relative names resolve
  // into.
  std::shared_ptr<FakeFileRepresentation> owner_;
  std::shared_ptr<FakeParametric> parent_;
  std::shared_ptr<ScreenMetaData> metaData_;
  FakeScreenMetaDataLoader loader_;
  // Holds the address of loader_, so it must be declared after it. As the last member it is
  // destroyed first, while the loader still exists.
  ScopedScreenMetaDataLoader installed_{&loader_};
};

TEST_F(ScreenMetaDataImplTest, ANewObjectNamesOnlyTheRecordedCursorOpacityFile) {
  std::vector<std::string> expected(12);
  // Entry 4 is the recorded cursor opacity.
  expected[4] = "cursorImageData.dat";
  EXPECT_EQ(fileNames(*metaData_), expected);
  EXPECT_FALSE(metaData_->hasRequiredFilenames());

  // The five required names, none of whose files exists.
  metaData_->setTopmostWindowCoordinatesFilename("frontmost.dat");
  metaData_->setCursorLocationFilename("cursorlocation.dat");
  metaData_->setCursorActionFilename("cursoraction.dat");
  metaData_->setCursorImagePathFilename("cursorImageData.dat");
  // Four of the five required names are set, so the answer is still no; the dirty rectangles
  // complete the set.
  EXPECT_FALSE(metaData_->hasRequiredFilenames());
  metaData_->setDirtyRectsFilename("dirtyrect.dat");
  EXPECT_TRUE(metaData_->hasRequiredFilenames());
  // Names alone decide here. A query would make the answer depend on which files exist.
  EXPECT_TRUE(loader_.existenceQueries().empty());
}

TEST_F(ScreenMetaDataImplTest, PresenceAsksTheLoaderOnlyForNamedStreams) {
  auto const checks = presenceChecks();
  std::vector<StreamCase> const streams = allStreams();
  // Clears the one preset name. Otherwise that stream's check would query the loader and the list
  // of queries below would not stay empty.
  metaData_->setRecordedCursorOpacityFilename("");
  for (auto const& check : checks) {
    EXPECT_FALSE(check(*metaData_));
  }
  EXPECT_TRUE(loader_.existenceQueries().empty());

  for (std::size_t i = 0; i < checks.size(); ++i) {
    streams[i].setFilename(*metaData_, "sub/" + streams[i].name + ".dat");
    // A name is not enough for presence: this check finds no file, while the one after addFile
    // does. The "sub/" part is dropped when the name is resolved, so the file is added directly in
    // the container's folder.
    EXPECT_FALSE(checks[i](*metaData_)) << streams[i].name;
    // An int file without keyframes serves for every stream, since presence depends on the path
    // and not on type or content.
    loader_.addFile<int>(inFolder(streams[i].name + ".dat"), {});
    EXPECT_TRUE(checks[i](*metaData_)) << streams[i].name;
  }
  // Presence asks whether a file exists and must not read it.
  EXPECT_TRUE(loader_.loads().empty());
}

TEST_F(ScreenMetaDataImplTest, WithoutALoaderEveryStreamOperationThrows) {
  // Set on the class and not on one object, so this takes away the loader the fixture installed.
  ScreenMetaData::setLazyLoader(nullptr);
  for (auto const& check : presenceChecks()) {
    try {
      // Eleven of the twelve streams have no name here, yet their checks throw as well: an empty
      // name does not spare a caller from needing a loader.
      check(*metaData_);
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), kNoLoader);
    }
  }
  for (StreamCase const& stream : allStreams()) {
    try {
      // A missing loader is thrown to the caller, whereas a missing file is only reported and
      // gives an empty stream.
      stream.read(*metaData_);
      ADD_FAILURE() << stream.name;
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), kNoLoader) << stream.name;
    }
  }
  EXPECT_THROW(metaData_->parameterVector(), OrvantaException);
  EXPECT_THROW(metaData_->numParameters(), OrvantaException);

  // Also for a stream loaded before the loader went.
  ScreenMetaData::setLazyLoader(&loader_);
  // The stream has no name, so this read makes and keeps an empty parameter without touching a
  // file. The read after the loader is gone throws all the same, although the parameter is at
  // hand.
  metaData_->cursorLocation();
  ScreenMetaData::setLazyLoader(nullptr);
  EXPECT_THROW(metaData_->cursorLocation(), OrvantaException);
}

TEST_F(ScreenMetaDataImplTest, StreamFilesResolveIntoTheContainersFolder) {
  struct Case {
    std::string stored;
    std::string asked;
  };
  // A path that is absolute in the Unix or the Windows manner is asked for as it stands. Of a
  // relative one only the last element is kept, after either kind of slash:
  // "old\\folder\\cursorlocation.dat" becomes the container's folder, a slash and
  // "cursorlocation.dat".
  std::vector<Case> const cases = {
      {"/elsewhere/cursorlocation.dat", "/elsewhere/cursorlocation.dat"},
      {"C:\\rec\\cursorlocation.dat", "C:\\rec\\cursorlocation.dat"},
      {"cursorlocation.dat", inFolder("cursorlocation.dat")},
      {"old/folder/cursorlocation.dat", inFolder("cursorlocation.dat")},
      {"old\\folder\\cursorlocation.dat", inFolder("cursorlocation.dat")},
  };
  for (Case const& c : cases) {
    metaData_->setCursorLocationFilename(c.stored);
    // Called for the query it sends to the loader; the answer is of no interest.
    metaData_->hasCursorLocation();
    EXPECT_EQ(loader_.existenceQueries().back(), c.asked) << c.stored;
  }
  // A container that is the folder itself, and one that is an existing file in it.
  metaData_->setCursorLocationFilename("old/cursorlocation.dat");
  for (std::string const& container : {folder_.root(), folder_.touch("rec.tolvex")}) {
    // The owner's path is read at each query, so a change takes effect without naming the stream
    // again. If the path is itself a folder, nothing is cut from it; if it is a file, its last
    // element is.
    owner_->path = container;
    metaData_->hasCursorLocation();
    EXPECT_EQ(loader_.existenceQueries().back(), inFolder("cursorlocation.dat")) << container;
  }
}

TEST_F(ScreenMetaDataImplTest, RelativeNamesNeedALiveOwner) {
  std::shared_ptr<ScreenMetaData> const ownerless(ScreenMetaData::create(project_, {}, parent_));
  ownerless->setCursorLocationFilename("cursorlocation.dat");
  // The folder comes from the owner, so without one there is nothing to resolve against. A
  // presence check lets that exception through.
  EXPECT_THROW(ownerless->hasCursorLocation(), DanglingWeakPtrException<FileRepresentation const>);
  // An absolute name needs none.
  ownerless->setCursorLocationFilename("/rec/cursorlocation.dat");
  EXPECT_FALSE(ownerless->hasCursorLocation());

  // Without an owner a load fails as a load does: reported, and an empty stream.
  ownerless->setCursorActionFilename("cursoraction.dat");
  StreamCapture errors(std::cerr);
  EXPECT_EQ(ownerless->cursorAction()->numKeyFrames(), 0);
  // A report consists of a message, a colon and the stream's name. The message is empty in this
  // case, which leaves the colon in front.
  EXPECT_EQ(errors.text(), ":cursorAction\n");

  // An object made without an owner can be given one later; relative names resolve from then on.
  ownerless->setOwners(owner_, parent_);
  ownerless->setCursorLocationFilename("cursorlocation.dat");
  ownerless->hasCursorLocation();
  EXPECT_EQ(loader_.existenceQueries().back(), inFolder("cursorlocation.dat"));
}

TEST_F(ScreenMetaDataImplTest, EachStreamLoadsOnFirstUseAndOnce) {
  for (StreamCase const& stream : allStreams()) {
    std::string const file = stream.name + ".dat";
    if (stream.setFilename) {
      stream.setFilename(*metaData_, "sub/" + file);
    }
    // The scale factor cannot be named. It is looked for under a fixed file name in the
    // container's folder.
    std::string const path = inFolder(stream.setFilename ? file : "recordingScaleFactor.dat");
    stream.addFile(loader_, path);
    if (stream.name == "recordingRegion") {
      folder_.touch(file);  // tested in the file system, not by the loader
    }
    // The loader keeps one growing log for the whole loop, so each stream's loads are counted from
    // here.
    std::size_t const before = loader_.loads().size();

    Stream const first = stream.read(*metaData_);
    Stream const again = stream.read(*metaData_);
    // The same pointer twice means the second read returned the kept parameter; the load count
    // below confirms that no file was read for it.
    EXPECT_EQ(first, again) << stream.name;
    EXPECT_EQ(first->name(), stream.name);
    EXPECT_EQ(first->numKeyFrames(), 1) << stream.name;
    std::vector<std::string> const loads = loader_.loads();
    ASSERT_EQ(loads.size(), before + 1) << stream.name;
    // A log entry is the stream's name, a space and the resolved path, so this also shows that
    // "sub/" was dropped.
    EXPECT_EQ(loads.back(), stream.name + " " + path);
  }
}

TEST_F(ScreenMetaDataImplTest, AnUnnamedStreamIsAnEmptyStepParameterMadeQuietly) {
  CoutCapture out;
  StreamCapture errors(std::cerr);
  // With its preset name the opacity stream would look for a file and report it missing.
  metaData_->setRecordedCursorOpacityFilename("");
  for (StreamCase const& stream : allStreams()) {
    if (!stream.setFilename || stream.name == "recordingRegion") {
      continue;  // their own defaults
    }
    Stream const parameter = stream.read(*metaData_);
    EXPECT_EQ(parameter->name(), stream.name);
    EXPECT_EQ(parameter->numKeyFrames(), 0) << stream.name;
    // The empty parameter is kept like a loaded one, so later readers get the same object.
    EXPECT_EQ(stream.read(*metaData_), parameter) << stream.name;
  }
  // An empty name ends the matter before the loader is asked anything, and it does not count as a
  // failure to report.
  EXPECT_TRUE(loader_.loads().empty());
  EXPECT_TRUE(loader_.existenceQueries().empty());
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(errors.text(), "");
}

TEST_F(ScreenMetaDataImplTest, AMissingFileIsReportedOnceAndGivesAnEmptyStream) {
  metaData_->setCursorLocationFilename("cursorlocation.dat");
  CoutCapture out;
  StreamCapture errors(std::cerr);
  auto const parameter = metaData_->cursorLocation();
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  EXPECT_EQ(parameter->name(), "cursorLocation");
  // One missing file leaves two messages: the resolved path on standard output, and the cause with
  // the stream's name on standard error.
  EXPECT_EQ(out.text(), "filename " + inFolder("cursorlocation.dat") + " doesn't exist\n");
  EXPECT_EQ(errors.text(),
            "ScreenMetaDataImpl: Trying to load an invalid file path:cursorLocation\n");
  EXPECT_TRUE(loader_.loads().empty());

  // This read returns the kept empty parameter without another attempt, so both captured texts
  // stay as they were and are not doubled.
  EXPECT_EQ(metaData_->cursorLocation(), parameter);
  EXPECT_EQ(out.text(), "filename " + inFolder("cursorlocation.dat") + " doesn't exist\n");
  EXPECT_EQ(errors.text(),
            "ScreenMetaDataImpl: Trying to load an invalid file path:cursorLocation\n");
}

TEST_F(ScreenMetaDataImplTest, AFailedLoadIsReportedOnStandardErrorOnly) {
  metaData_->setCursorActionFilename("/rec/cursoraction.dat");
  // The path exists for the loader but its load fails. That sets this case apart from a missing
  // file: nothing goes to standard output, and the text before the colon is the loader's message.
  loader_.addUnreadableFile("/rec/cursoraction.dat");
  CoutCapture out;
  StreamCapture errors(std::cerr);
  EXPECT_EQ(metaData_->cursorAction()->numKeyFrames(), 0);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(errors.text(), "unreadable /rec/cursoraction.dat:cursorAction\n");
}

// A loader that answers no parameter: taken as a failed load.
class EmptyAnswerLoader : public FakeScreenMetaDataLoader {
 public:
  // Replaces only the int load, which is the one cursorAction uses; existence queries still reach
  // the base class.
  std::shared_ptr<Parameter<int>> loadIntParameter(std::string const&, std::string const&,
                                                   ProjectMutex, EditRate) override {
    return nullptr;
  }
};

TEST_F(ScreenMetaDataImplTest, ALoaderAnsweringNothingGivesAnEmptyStream) {
  EmptyAnswerLoader empty;
  // The file must be known to the loader. Otherwise the read would end at the existence query and
  // never reach the load that answers null.
  empty.addFile<int>("/rec/cursoraction.dat", {});
  ScreenMetaData::setLazyLoader(&empty);
  metaData_->setCursorActionFilename("/rec/cursoraction.dat");
  StreamCapture errors(std::cerr);
  auto const parameter = metaData_->cursorAction();
  // The null does not reach the reader, who gets an empty parameter in its place.
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->numKeyFrames(), 0);
  EXPECT_EQ(errors.text(), "ScreenMetaDataImpl: the loader returned no parameter:cursorAction\n");
}

TEST_F(ScreenMetaDataImplTest, TheScaleFactorIsOneUnlessItsFileSaysOtherwise) {
  {
    CoutCapture out;
    StreamCapture errors(std::cerr);
    auto const scale = metaData_->recordingScaleFactor();
    // Without a file this stream is not empty, as cursorLocation would be, but holds one keyframe
    // of value 1 at time 0. The missing file is reported nevertheless.
    EXPECT_EQ(*scale->keyFrameTimes(), std::vector<RationalTime>{RationalTime(0)});
    EXPECT_EQ(scale->valueAtTime(RationalTime(0)), 1);
    EXPECT_EQ(out.text(), "filename " + inFolder("recordingScaleFactor.dat") + " doesn't exist\n");
    EXPECT_EQ(errors.text(),
              "ScreenMetaDataImpl: Trying to load an invalid file path:recordingScaleFactor\n");
  }
  // A second object is needed, because the first keeps the default it has already made and would
  // not notice a file added later.
  std::shared_ptr<ScreenMetaData> const recorded(
      ScreenMetaData::create(project_, owner_, {}, parent_));
  loader_.addFile<int>(inFolder("recordingScaleFactor.dat"), {{0, 2}, {10, 3}});
  auto const scale = recorded->recordingScaleFactor();
  // The file's keyframes take the place of the default and are not added to it: two remain, and
  // time 0 gives 2 instead of 1.
  EXPECT_EQ(scale->numKeyFrames(), 2);
  EXPECT_EQ(scale->valueAtTime(RationalTime(0)), 2);
}

TEST_F(ScreenMetaDataImplTest, TheRecordingRegionDefaultsToTheRecordingSize) {
  auto const regionAt0 = [](ScreenMetaData const& metaData) {
    auto const region = metaData.recordingRegion();
    EXPECT_EQ(region->numKeyFrames(), 1);
    return region->valueAtTime(RationalTime(0));
  };
  // Until a recording size is set it counts as 0 by 0, and so does the region.
  EXPECT_EQ(regionAt0(*metaData_), Rect<float>(0, 0, 0, 0));

  // A fresh object, so that the region read above cannot influence this one.
  std::shared_ptr<ScreenMetaData> const sized(
      ScreenMetaData::create(project_, owner_, {}, parent_));
  sized->setRecordingSize(1280, 720);
  // The default spans from the origin to the recording size, as a single keyframe at time 0.
  EXPECT_EQ(regionAt0(*sized), Rect<float>(0, 0, 1280, 720));

  // A named file absent from the file system gives the default too, whatever the loader says.
  std::shared_ptr<ScreenMetaData> const absent(
      ScreenMetaData::create(project_, owner_, {}, parent_));
  absent->setRecordingSize(640, 480);
  absent->setRecordingRegionFilename("recordingregion.dat");
  loader_.addFile<Rect<float>>(inFolder("recordingregion.dat"), {{0, Rect<float>(1, 1, 1, 1)}});
  EXPECT_EQ(regionAt0(*absent), Rect<float>(0, 0, 640, 480));
  // The file system is asked first and finds nothing, so the loader receives neither a query nor a
  // load, although it knows the path.
  EXPECT_TRUE(loader_.loads().empty());
  EXPECT_TRUE(loader_.existenceQueries().empty());
}

TEST_F(ScreenMetaDataImplTest, ARecordingRegionLoadFailurePassesAndIsTriedAgain) {
  metaData_->setRecordingRegionFilename("recordingregion.dat");
  // Makes the file on disk, so that the read gets past the file system test and reaches the
  // loader.
  std::string const path = folder_.touch("recordingregion.dat");
  loader_.addUnreadableFile(path);
  // Unlike cursorAction, this stream passes the loader's exception on to the caller and keeps no
  // parameter, which is why the next read tries again.
  EXPECT_THROW(metaData_->recordingRegion(), std::runtime_error);
  loader_.addFile<Rect<float>>(path, {{0, Rect<float>(1, 2, 3, 4)}});
  EXPECT_EQ(metaData_->recordingRegion()->valueAtTime(RationalTime(0)), Rect<float>(1, 2, 3, 4));
  // The log holds the failed attempt and the one that succeeded.
  EXPECT_EQ(loader_.loads().size(), 2U);
}

TEST_F(ScreenMetaDataImplTest, ANewNameOfAStreamNotYetLoadedLoadsNothing) {
  metaData_->setCursorLocationFilename("/rec/a.dat");
  metaData_->setCursorLocationFilename("/rec/b.dat");
  // There is no parameter to refill yet, so the names are merely stored and the last one counts at
  // the first read.
  EXPECT_TRUE(loader_.loads().empty());
  loader_.addFile<Point>("/rec/b.dat", {{0, Point(1, 1, 0)}});
  metaData_->cursorLocation();
  EXPECT_EQ(loader_.loads(), std::vector<std::string>{"cursorLocation /rec/b.dat"});
}

TEST_F(ScreenMetaDataImplTest, AReloadRefillsTheSameParameterWithoutLeadIns) {
  loader_.addFile<Point>("/rec/a.dat", {{0, Point(1, 1, 0)}, {10, Point(2, 2, 0)}});
  loader_.addFile<Point>("/rec/b.dat", {{5, Point(7, 7, 0)}});
  metaData_->setCursorLocationFilename("/rec/a.dat");
  auto const held = metaData_->cursorLocation();
  ASSERT_EQ(held->numKeyFrames(), 2);

  // The setter reloads at once, since the stream has been read before. Code that holds the
  // parameter sees the new content without fetching it again.
  metaData_->setCursorLocationFilename("/rec/b.dat");
  EXPECT_EQ(metaData_->cursorLocation(), held);
  // The old keyframes at 0 and 10 are gone: a reload replaces the content and does not merge it.
  EXPECT_EQ(*held->keyFrameTimes(), std::vector<RationalTime>{RationalTime(5)});
  EXPECT_EQ(held->valueAtTime(RationalTime(5)), Point(7, 7, 0));
  EXPECT_EQ(std::as_const(*held).keyFrameAtTime(RationalTime(5))->leadInLength(), RationalTime(0));

  // The same name again reloads too.
  metaData_->setCursorLocationFilename("/rec/b.dat");
  // Three loads, one for the first read and one for each later call of the setter, which does not
  // compare the new name with the old.
  EXPECT_EQ(loader_.loads(),
            (std::vector<std::string>{"cursorLocation /rec/a.dat", "cursorLocation /rec/b.dat",
                                      "cursorLocation /rec/b.dat"}));
}

TEST_F(ScreenMetaDataImplTest, AFailedReloadReplacesTheStreamAndLeavesHoldersTheOldOne) {
  loader_.addFile<Rect<float>>("/rec/a.dat", {{0, Rect<float>(1, 2, 3, 4)}});
  metaData_->setTopmostWindowCoordinatesFilename("/rec/a.dat");
  auto const held = metaData_->topmostWindowCoordinates();

  CoutCapture out;
  StreamCapture errors(std::cerr);
  // The failed reload is reported by the setter itself, before anyone reads the stream again.
  metaData_->setTopmostWindowCoordinatesFilename("/rec/missing.dat");
  EXPECT_EQ(out.text(), "filename /rec/missing.dat doesn't exist\n");
  EXPECT_EQ(errors.text(),
            "ScreenMetaDataImpl: Trying to load an invalid file path:topmostWindowCoordinates\n");
  auto const now = metaData_->topmostWindowCoordinates();
  // After a failed reload a holder is cut off from the stream: held still gives the rectangle of
  // a.dat, while the stream now has a new, empty parameter. Code that must follow the stream has
  // to fetch it again.
  EXPECT_NE(now, held);
  EXPECT_EQ(now->numKeyFrames(), 0);
  EXPECT_EQ(held->valueAtTime(RationalTime(0)), Rect<float>(1, 2, 3, 4));
}

TEST_F(ScreenMetaDataImplTest, AnEmptyNameOnALoadedReloadingStreamIsTestedLikeAnyOther) {
  loader_.addFile<int>("/rec/a.dat", {{0, 1}});
  metaData_->setCursorActionFilename("/rec/a.dat");
  auto const held = metaData_->cursorAction();
  CoutCapture out;
  StreamCapture errors(std::cerr);
  // The stream is already loaded, so the setter reloads and does not take the quiet path that an
  // empty name has on a first read. The empty last element resolves to the folder followed by a
  // slash, and that path is reported as missing.
  metaData_->setCursorActionFilename("");
  EXPECT_EQ(out.text(), "filename " + folder_.root() + "/ doesn't exist\n");
  EXPECT_EQ(errors.text(),
            "ScreenMetaDataImpl: Trying to load an invalid file path:cursorAction\n");
  EXPECT_NE(metaData_->cursorAction(), held);
}

TEST_F(ScreenMetaDataImplTest, OnlySixStreamsReloadOnANewName) {
  // The streams outside this set keep what they first loaded, even after their name has changed.
  std::set<std::string> const reloading = {"cursorAction",   "cursorImagePath",
                                           "cursorLocation", "recordedCursorOpacity",
                                           "dirtyRects",     "topmostWindowCoordinates"};
  for (StreamCase const& stream : allStreams()) {
    if (!stream.setFilename) {
      continue;
    }
    std::string const first = "/rec/" + stream.name + ".1";
    std::string const second = "/rec/" + stream.name + ".2";
    // Both files are known to the loader, so a reloading stream adds exactly one load and reports
    // no failure.
    stream.addFile(loader_, first);
    stream.addFile(loader_, second);
    if (stream.name == "recordingRegion") {
      // The region's first file must be on disk to be loaded at all, so it gets a real path in
      // place of the one under /rec.
      stream.setFilename(*metaData_, folder_.touch("region.1"));
      stream.addFile(loader_, folder_.root() + "/region.1");
    } else {
      stream.setFilename(*metaData_, first);
    }
    stream.read(*metaData_);
    std::size_t const before = loader_.loads().size();
    stream.setFilename(*metaData_, second);
    // No read follows the second name, so a growth of 1 can come only from the setter.
    EXPECT_EQ(loader_.loads().size(), before + (reloading.contains(stream.name) ? 1 : 0))
        << stream.name;
  }
}

TEST_F(ScreenMetaDataImplTest, KeystrokesStayAsLoadedWhenTheirNameChanges) {
  KeystrokeData const key('a', KeystrokeData::Position{1});
  loader_.addFile<KeystrokeData>("/rec/keys.1", {{0, key}});
  // This file has no keyframes, so a reload would show as a lost keystroke.
  loader_.addFile<KeystrokeData>("/rec/keys.2", {});
  metaData_->setKeyboardActionFilename("/rec/keys.1");
  auto const keys = metaData_->keyboardAction();
  metaData_->setKeyboardActionFilename("/rec/keys.2");
  // Name and content part ways here: the name is the new one, while the parameter still holds the
  // key from keys.1.
  EXPECT_EQ(metaData_->keyboardActionFilename(), "/rec/keys.2");
  EXPECT_EQ(metaData_->keyboardAction(), keys);
  EXPECT_EQ(keys->valueAtTime(RationalTime(0)), key);
}

TEST_F(ScreenMetaDataImplTest, ListsThePresentStreamsInStreamOrder) {
  metaData_->setRecordedCursorOpacityFilename("");
  EXPECT_TRUE(metaData_->parameterVector()->empty());
  EXPECT_EQ(metaData_->numParameters(), 0);

  // The scale factor gets a file so that its absence from the list below cannot be put down to a
  // missing one.
  loader_.addFile<int>(inFolder("recordingScaleFactor.dat"), {{0, 2}});
  // Files without keyframes are enough, because presence and not content puts a stream on the
  // list.
  loader_.addFile<Point>(inFolder("cursorlocation.dat"), {});
  loader_.addFile<int>(inFolder("cursoraction.dat"), {});
  loader_.addFile<std::string>(inFolder("slideTexts.dat"), {});
  // The names are set in another order than the list is expected in, so the listing cannot depend
  // on when a stream was named. The loader has no frontmost.dat, which keeps that stream off the
  // list despite its name.
  for (std::string const path :
       {"slideTexts.dat", "cursoraction.dat", "cursorlocation.dat", "frontmost.dat"}) {
    metaData_->setFilename("old/" + path);
  }
  auto const parameters = metaData_->parameterVector();
  EXPECT_EQ(namesOf(*parameters),
            (std::vector<std::string>{"cursorAction", "cursorLocation", "slideTexts"}));
  // The list holds the stream's own parameter and not a copy, so an edit through either is seen by
  // both.
  EXPECT_EQ((*parameters)[1], metaData_->cursorLocation());
  EXPECT_EQ(metaData_->numParameters(), 3);
  // The scale factor is not one of the listed streams, so a search by name does not find it, even
  // with its file present.
  EXPECT_EQ(metaData_->paramWithName("recordingScaleFactor"), nullptr);
}

TEST_F(ScreenMetaDataImplTest, ReplacesTextOnlyInNamesWithAFolder) {
  metaData_->setCursorLocationFilename("C:\\old\\rec\\cursorlocation.dat");
  metaData_->setCursorActionFilename("old/old/cursoraction.dat");
  metaData_->setDirtyRectsFilename("dirtyrect.dat");
  metaData_->setSlideTitlesFilename("oldslides.dat");
  // Only a name with a slash of either kind is changed, and then at each match:
  // "old/old/cursoraction.dat" changes twice, while "oldslides.dat" stays although it contains the
  // text.
  metaData_->replaceInFilenames("old", "new");
  EXPECT_EQ(metaData_->cursorLocationFilename(), "C:\\new\\rec\\cursorlocation.dat");
  EXPECT_EQ(metaData_->cursorActionFilename(), "new/new/cursoraction.dat");
  EXPECT_EQ(metaData_->dirtyRectsFilename(), "dirtyrect.dat");
  EXPECT_EQ(metaData_->slideTitlesFilename(), "oldslides.dat");
  EXPECT_EQ(metaData_->recordedCursorOpacityFilename(), "cursorImageData.dat");
  EXPECT_EQ(metaData_->caretLocationFilename(), "");

  // Replacement text that holds the searched text is not searched again; an empty search
  // changes nothing.
  metaData_->replaceInFilenames("new", "newer/new");
  // Each "new" in "new/new/cursoraction.dat" becomes "newer/new", and the search goes on behind
  // the inserted text. Searching that text again would find a new match each time and never end.
  EXPECT_EQ(metaData_->cursorActionFilename(), "newer/new/newer/new/cursoraction.dat");
  // An empty text would match at every position, so it has to be a case of its own.
  metaData_->replaceInFilenames("", "x");
  EXPECT_EQ(metaData_->cursorActionFilename(), "newer/new/newer/new/cursoraction.dat");
  // None of these streams has been read, so their new names cause no reload.
  EXPECT_TRUE(loader_.loads().empty());
}

TEST_F(ScreenMetaDataImplTest, ACopyHasItsOwnLoadedStreamsAndLoadsTheScaleFactorAgain) {
  CoutCapture out;  // the scale factor's file is missing
  StreamCapture errors(std::cerr);
  loader_.addFile<Point>("/rec/c.dat", {{0, Point(1, 2, 0)}, {10, Point(3, 4, 0)}});
  metaData_->setCursorLocationFilename("/rec/c.dat");
  auto const original = metaData_->cursorLocation();
  // Read before the copy is made, so that a query by the copy later shows that this parameter was
  // not carried over.
  metaData_->recordingScaleFactor();
  metaData_->setRecordingSize(800, 600);
  metaData_->setSlideTitlesFilename("slides.dat");
  std::size_t const loadsBefore = loader_.loads().size();
  std::size_t const queriesBefore = loader_.existenceQueries().size();

  std::shared_ptr<ScreenMetaData> const copy(metaData_->clone());
  // Copying takes two steps here: setupSharedClone receives the copy as a shared pointer, so the
  // result of clone must be held by one first.
  metaData_->setupSharedClone(copy);
  EXPECT_EQ(fileNames(*copy), fileNames(*metaData_));
  auto const copied = copy->cursorLocation();
  EXPECT_NE(copied, original);
  EXPECT_EQ(*copied->keyFrameTimes(), *original->keyFrameTimes());
  EXPECT_EQ(copied->valueAtTime(RationalTime(10)), Point(3, 4, 0));
  // The copy's keyframes were taken from the loaded parameter; the file was not read a second
  // time.
  EXPECT_EQ(loader_.loads().size(), loadsBefore);

  copied->setKeyFrame(RationalTime(5), Point(9, 9, 0), RationalTime(0));
  // The keyframe added at 5 went to the copy alone, so the two objects do not share their
  // keyframes.
  EXPECT_EQ(original->numKeyFrames(), 2);

  copy->recordingScaleFactor();
  // One more query: the copy looks for the scale factor's file itself.
  EXPECT_EQ(loader_.existenceQueries().size(), queriesBefore + 1);
  // The recording size is carried over, and the copy builds its default region of 800 by 600 from
  // it.
  EXPECT_EQ(copy->recordingRegion()->valueAtTime(RationalTime(0)), Rect<float>(0, 0, 800, 600));
}

TEST_F(ScreenMetaDataImplTest, ACopyResolvesAgainstItsOwnOwnerOnceGivenOne) {
  metaData_->setCursorLocationFilename("cursorlocation.dat");
  std::shared_ptr<ScreenMetaData> const copy(metaData_->clone());
  auto const otherOwner = std::make_shared<FakeFileRepresentation>("/other/rec.tolvex");
  copy->setOwners(otherOwner, parent_);
  // The name is copied as stored, unresolved, so the same "cursorlocation.dat" now leads into the
  // new owner's folder.
  copy->hasCursorLocation();
  EXPECT_EQ(loader_.existenceQueries().back(), "/other/cursorlocation.dat");
  // Giving the copy an owner must not move the original, which still resolves into the fixture's
  // folder.
  metaData_->hasCursorLocation();
  EXPECT_EQ(loader_.existenceQueries().back(), inFolder("cursorlocation.dat"));
}

TEST_F(ScreenMetaDataImplTest, ConvertsTimesThroughItsParent) {
  // With the parent left at its defaults, a conversion that ignored it might give the same times.
  parent_->globalOffset = SafeRational(10);
  parent_->scale = SafeRational(2);
  parent_->parameterOffset = RationalTime(1);
  for (long long t : {-5, 0, 3, 25}) {
    SafeRational const time(t);
    EXPECT_EQ(metaData_->fromGlobalToParametricTime(time),
              parent_->fromGlobalToParametricTime(time));
    // Compared with the parent's plain conversion: nothing is clipped at this level, not even for
    // -5.
    EXPECT_EQ(metaData_->clippingFromGlobalToParametricTime(time),
              parent_->fromGlobalToParametricTime(time));
    EXPECT_EQ(metaData_->toParameterTime(time), parent_->toParameterTime(time));
    EXPECT_EQ(metaData_->fromParameterTime(RationalTime(t)),
              parent_->fromParameterTime(RationalTime(t)));
  }
  // The parent's scale of 2 is not passed on; the object's own scalar stays 1.
  EXPECT_EQ(metaData_->rationalScalar(), SafeRational(1));

  // The fixture held the last reference to the parent, so the meta data loses it here.
  parent_.reset();
  // All four conversions depend on the parent and fail with the same text once it is gone.
  for (auto const& convert : std::vector<std::function<void()>>{
           [&] { metaData_->fromGlobalToParametricTime(SafeRational(1)); },
           [&] { metaData_->clippingFromGlobalToParametricTime(SafeRational(1)); },
           [&] { metaData_->toParameterTime(SafeRational(1)); },
           [&] { metaData_->fromParameterTime(RationalTime(1)); }}) {
    try {
      convert();
      ADD_FAILURE() << "no exception";
    } catch (OrvantaException const& e) {
      EXPECT_STREQ(e.what(), "ScreenMetaDataImpl: parentParametric is NULL");
    }
  }
}

TEST_F(ScreenMetaDataImplTest, HandsOutTheProjectsLockWhileTheProjectLives) {
  EXPECT_EQ(metaData_->mutex(), project_->mutex());
  // The project is a temporary that ends with this statement, so the new object outlives it and
  // has no lock to hand out.
  std::shared_ptr<ScreenMetaData> const orphan(
      ScreenMetaData::create(std::make_shared<FakeProject>(), owner_, {}, parent_));
  EXPECT_THROW(orphan->mutex(), DanglingWeakPtrException<ThreadSafe const>);
}

TEST_F(ScreenMetaDataImplTest, WritesTheNamedFilesOfItsStreams) {
  // Six streams are written even with an empty name, in an order that is not the stream order. The
  // opacity stream's preset name does not appear.
  EXPECT_EQ(writeXml(
                *metaData_, [](XMLOptions&) {}, 2),
            "  <ScreenMetaData id=\"1\"  >\n"
            "   <ParameterFile filename=\"\" paramName=\"topmostWindowCoordinates\"/>\n"
            "   <ParameterFile filename=\"\" paramName=\"cursorLocation\"/>\n"
            "   <ParameterFile filename=\"\" paramName=\"cursorAction\"/>\n"
            "   <ParameterFile filename=\"\" paramName=\"cursorImagePath\"/>\n"
            "   <ParameterFile filename=\"\" paramName=\"dirtyRects\"/>\n"
            "   <ParameterFile filename=\"\" paramName=\"recordingRegion\"/>\n"
            "  </ScreenMetaData>\n");

  metaData_->setKeyboardActionFilename("C:\\rec\\keys&more.dat");
  // Slide comments and keystrokes are written only when named. They follow the six fixed entries,
  // comments first, although the keystrokes were named first here.
  metaData_->setSlideCommentsFilename("C:\\rec\\slideNotes.dat");
  metaData_->setCursorLocationFilename("C:\\rec\\cursorlocation.dat");
  // This stream is named, yet it has no entry in the text below.
  metaData_->setCaretLocationFilename("C:\\rec\\caret.dat");
  // Names under the relative path are shortened, so "C:\\rec\\cursorlocation.dat" becomes
  // ".\\cursorlocation.dat", and the ampersand in a file name is escaped for XML.
  EXPECT_EQ(writeXml(*metaData_, [](XMLOptions& options) { options.setRelativePath("C:\\rec"); }),
            "<ScreenMetaData id=\"1\"  >\n"
            " <ParameterFile filename=\"\" paramName=\"topmostWindowCoordinates\"/>\n"
            " <ParameterFile filename=\".\\cursorlocation.dat\" paramName=\"cursorLocation\"/>\n"
            " <ParameterFile filename=\"\" paramName=\"cursorAction\"/>\n"
            " <ParameterFile filename=\"\" paramName=\"cursorImagePath\"/>\n"
            " <ParameterFile filename=\"\" paramName=\"dirtyRects\"/>\n"
            " <ParameterFile filename=\"\" paramName=\"recordingRegion\"/>\n"
            " <ParameterFile filename=\".\\slideNotes.dat\" paramName=\"slideComments\"/>\n"
            " <ParameterFile filename=\".\\keys&amp;more.dat\" paramName=\"keyboardAction\"/>\n"
            "</ScreenMetaData>\n");
}

TEST_F(ScreenMetaDataImplTest, ConcurrentFirstReadsLoadAStreamOnce) {
  loader_.addFile<Point>("/rec/c.dat", {{0, Point(1, 2, 0)}});
  loader_.addFile<int>("/rec/a.dat", {{0, 1}});
  metaData_->setCursorLocationFilename("/rec/c.dat");
  metaData_->setCursorActionFilename("/rec/a.dat");
  auto const seen = testing::readTogether(*project_->mutex(), 8, [&] {
    // Listing also loads what it lists: cursorAction is not read directly by any thread, yet it
    // appears in the log below.
    return std::make_pair(Stream(metaData_->cursorLocation()),
                          metaData_->parameterVector()->size());
  });
  for (auto const& [stream, listed] : seen) {
    // All threads must get one and the same parameter, whichever of them loaded it.
    EXPECT_EQ(stream, seen.front().first);
    // The opacity stream has its preset name, but the loader does not know that file, so only the
    // two named above are listed.
    EXPECT_EQ(listed, 2U);
  }
  // Each stream once, in whichever order the threads came.
  std::vector<std::string> loads = loader_.loads();
  std::sort(loads.begin(), loads.end());
  EXPECT_EQ(loads,
            (std::vector<std::string>{"cursorAction /rec/a.dat", "cursorLocation /rec/c.dat"}));
}

}  // namespace
}  // namespace Orvanta
