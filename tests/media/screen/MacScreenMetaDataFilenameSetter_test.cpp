/*
 * Checks that setFilename chooses a stream by the last element of a path, split at either kind of
 * slash, and stores the whole path there. The full list of names is compared each time, so a
 * change to a second stream would show too.
 */
#include "orvanta/media/screen/MacScreenMetaDataFilenameSetter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/screen/ScreenMetaData.h"
#include "support/media/ScreenFileNames.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;
using testing::fileNames;

TEST(MacScreenMetaDataFilenameSetter, AssignsAWholePathToTheStreamItsLastElementNames) {
  auto const project = std::make_shared<FakeProject>();
  struct Case {
    std::string path;
    std::size_t stream;  // in stream order
  };
  std::vector<Case> const cases = {
      {"C:\\rec\\dirtyrect.dat", 5},    {"/rec/keyboardaction.dat", 6},
      {"rec\\frontmost.dat", 8},        {"cursoraction.dat", 1},
      {"C:/rec/cursorlocation.dat", 3}, {"a\\b/recordingregion.dat", 7},
      {"/rec/slideTitles.dat", 9},      {"/rec/slideTexts.dat", 10},
      {"/rec/slideNotes.dat", 11},      {"C:\\rec\\cursorImageData.dat", 2},
  };
  for (Case const& c : cases) {
    std::unique_ptr<ScreenMetaData> const metaData(ScreenMetaData::create(project, {}, {}));
    std::vector<std::string> expected = fileNames(*metaData);
    // One entry of the fresh object's list is replaced: "C:\\rec\\cursorImageData.dat" must change
    // entry 2 and leave entry 4, which holds "cursorImageData.dat" from the start.
    expected[c.stream] = c.path;
    metaData->setFilename(c.path);
    EXPECT_EQ(fileNames(*metaData), expected) << c.path;
  }
}

TEST(MacScreenMetaDataFilenameSetter, UnknownNamesChangeNothing) {
  auto const project = std::make_shared<FakeProject>();
  std::unique_ptr<ScreenMetaData> const metaData(ScreenMetaData::create(project, {}, {}));
  std::vector<std::string> const before = fileNames(*metaData);
  // The match is exact: other case, an added suffix, a missing extension or a trailing slash,
  // which leaves an empty last element, finds no stream.
  for (std::string const path :
       {"/rec/FRONTMOST.DAT", "/rec/frontmost.dat.bak", "/rec/frontmost.dat/", "/rec/", "",
        "/rec/recordingScaleFactor.dat", "/rec/caretlocation.dat", "frontmost"}) {
    metaData->setFilename(path);
  }
  EXPECT_EQ(fileNames(*metaData), before);
  EXPECT_EQ(metaData->recordedCursorOpacityFilename(), "cursorImageData.dat");
}

}  // namespace
}  // namespace Orvanta
