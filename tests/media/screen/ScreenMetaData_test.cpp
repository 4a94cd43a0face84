/*
 * Checks that a filename setter installed through a static call decides both the names a new
 * ScreenMetaData starts with and what a later setFilename does. The setter is shared state rather
 * than part of one object: metaData is created and renamed under the recording setter, then
 * follows the built-in one as soon as that is back, as does a freshly created object.
 */
#include "orvanta/media/screen/ScreenMetaData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/media/screen/ScreenMetaDataFilenameSetter.h"
#include "support/project/FakeProject.h"

namespace Orvanta {
namespace {

using testing::FakeProject;

// A host's filename setter: names every file as the caret's and records what it was asked.
class CaretOnlySetter : public ScreenMetaDataFilenameSetter {
 public:
  void setDefaultFilenames(ScreenMetaData& metaData) const override {
    calls.push_back("defaults");
    metaData.setSlideTitlesFilename("titles");
  }
  void setFilename(ScreenMetaData& metaData, std::string const& path) const override {
    calls.push_back(path);
    metaData.setCaretLocationFilename(path);
  }
  mutable std::vector<std::string> calls;
};

TEST(ScreenMetaData, AnInstalledFilenameSetterNamesTheFilesUntilTheBuiltInOneIsBack) {
  auto const project = std::make_shared<FakeProject>();
  CaretOnlySetter setter;
  ScreenMetaData::setFilenameSetter(&setter);
  std::unique_ptr<ScreenMetaData> const metaData(ScreenMetaData::create(project, {}, {}));
  metaData->setFilename("/rec/frontmost.dat");
  // Done before the first expectation, because the installed pointer refers to a local that dies
  // with this test.
  ScreenMetaData::setFilenameSetter(nullptr);

  EXPECT_EQ(setter.calls, (std::vector<std::string>{"defaults", "/rec/frontmost.dat"}));
  EXPECT_EQ(metaData->slideTitlesFilename(), "titles");
  EXPECT_EQ(metaData->caretLocationFilename(), "/rec/frontmost.dat");
  // The recording setter named just two files, so create must not have filled in built-in defaults
  // beside them.
  EXPECT_EQ(metaData->recordedCursorOpacityFilename(), "");
  EXPECT_EQ(metaData->topmostWindowCoordinatesFilename(), "");

  // The built-in setter again.
  metaData->setFilename("/rec/frontmost.dat");
  EXPECT_EQ(metaData->topmostWindowCoordinatesFilename(), "/rec/frontmost.dat");
  std::unique_ptr<ScreenMetaData> const fresh(ScreenMetaData::create(project, {}, {}));
  EXPECT_EQ(fresh->recordedCursorOpacityFilename(), "cursorImageData.dat");
}

}  // namespace
}  // namespace Orvanta
