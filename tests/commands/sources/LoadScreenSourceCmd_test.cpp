/*
 * Exercises LoadScreenSourceCmd, which loads a recording by path and then attaches screen metadata
 * to its video media. The fixture scripts three files with different mixes of tracks, so the tests
 * can show one attachment per video, a plain load for a sound alone, and a refusal when a still is
 * present. Undo has to reverse both the attachments and the load, and a refused command must leave
 * the bin empty.
 */
#include "orvanta/commands/sources/LoadScreenSourceCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvanta/foundation/OrvantaException.h"
#include "orvanta/foundation/Range.h"
#include "orvanta/foundation/Rect.h"
#include "orvanta/foundation/UnsignedRational.h"
#include "orvanta/media/core/VisualMedia.h"
#include "orvanta/media/kinds/ScreenVMFile.h"
#include "orvanta/media/screen/ScreenMetaData.h"
#include "orvanta/model/Attribute.h"
#include "orvanta/project/Source.h"
#include "support/commands/SourceCommandScene.h"
#include "support/project/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::audioTrackStats;
using testing::SourceCommandScene;
using testing::stillTrackStats;
using testing::videoTrackStats;
using testing::writeXml;
using MetaData = std::shared_ptr<ScreenMetaData const>;

// Besides the scene's files: "rec.tolvex", two recorded video tracks and a sound; "shot.tolvex", a
// recorded video and a still; "voice.tolvex", a sound alone.
class LoadScreenSourceCmdTest : public ::testing::Test {
 protected:
  LoadScreenSourceCmdTest() {
    auto recorded = videoTrackStats(Range<long long>(0, 300), UnsignedRational(30));
    // Set before `recorded` is copied into the file lists, so each recorded video carries the
    // entry; the sound and the still have none.
    recorded.metaData = {"cursorlocation.dat"};
    // 480000 samples at 48000 last ten seconds, as do the 300 frames at 30 of the video.
    auto const sound = audioTrackStats(Range<long long>(0, 480000), UnsignedRational(48000));
    files.loader.setFile("rec.tolvex", {Rect<int>(0, 0, 640, 480), {recorded, recorded, sound}});
    files.loader.setFile(
        "shot.tolvex",
        {Rect<int>(0, 0, 640, 480),
         {recorded, stillTrackStats(Range<long long>(0, 300), UnsignedRational(30))}});
    files.loader.setFile("voice.tolvex", {Rect<int>(0, 0, 640, 480), {sound}});
  }

  std::shared_ptr<ScreenMetaData> recording() const {
    return std::shared_ptr<ScreenMetaData>(ScreenMetaData::create(files.scene.project, {}, {}));
  }

  // The screen metadata of the source's media of `track`.
  static MetaData metaDataOf(Source const& source, unsigned track) {
    // The cast gives null for a track that is not visual, and the result is used unchecked, so
    // callers pass video tracks only.
    auto const media =
        std::dynamic_pointer_cast<VisualMedia const>(source.mediaForTrackNumber(track));
    return media->screenMetaData()->value();
  }

  SourceCommandScene files;
};

TEST_F(LoadScreenSourceCmdTest, LoadsTheRecordingAndGivesEveryVideoTheMetadata) {
  auto const metaData = recording();
  auto const load = LoadScreenSourceCmd::create("rec.tolvex", metaData);
  // The source is known only after the command has run.
  EXPECT_EQ(load->source(), nullptr);
  MetaData before0;
  MetaData before1;
  files.scene.expectRoundTrip(load, [&] {
    ASSERT_NE(load->source(), nullptr);
    EXPECT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{load->source()});
    EXPECT_NE(std::dynamic_pointer_cast<ScreenVMFile const>(load->source()->mediaForTrackNumber(0)),
              nullptr);
    EXPECT_EQ(metaDataOf(*load->source(), 0), metaData);
    EXPECT_EQ(metaDataOf(*load->source(), 1), metaData);
  });
  // The load, then one attachment per video; redo made none anew.
  EXPECT_EQ(load->numUndoCommands(), 3u);
  files.scene.project->undo();
  // The command still holds its source after undo has taken it out of the bin, which is what
  // allows its media to be inspected here.
  EXPECT_NE(metaDataOf(*load->source(), 0), metaData);
  EXPECT_NE(metaDataOf(*load->source(), 1), metaData);
  EXPECT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{});
}

TEST_F(LoadScreenSourceCmdTest, ASoundAloneIsOnlyLoaded) {
  auto const load = LoadScreenSourceCmd::create("voice.tolvex", recording());
  files.scene.expectRoundTrip(load);
  // Only the load is recorded: without a video there is nothing to attach the metadata to.
  EXPECT_EQ(load->numUndoCommands(), 1u);
}

TEST_F(LoadScreenSourceCmdTest, RefusesARecordingWithAStillAndEmptyMetadata) {
  files.scene.expectRefusal<OrvantaException>(
      LoadScreenSourceCmd::create("shot.tolvex", recording()),
      "trying to LoadScreenSource with an invalid file");
  // The refusal must leave no loaded source behind in the bin.
  EXPECT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{});
  // Null metadata passes create() and is refused when the command runs, even though this file is a
  // valid recording.
  files.scene.expectRefusal<OrvantaException>(
      LoadScreenSourceCmd::create("rec.tolvex", std::shared_ptr<ScreenMetaData>()),
      "attempting to use a null screen metadata");
  EXPECT_EQ(files.sources(), std::vector<std::shared_ptr<Source const>>{});
}

TEST_F(LoadScreenSourceCmdTest, WritesAnEmptyElementAndACloneSharesTheLoad) {
  auto const load = LoadScreenSourceCmd::create("rec.tolvex", recording());
  EXPECT_EQ(writeXml(*load), "<LoadScreenSourceCmd id=\"1\"  />\n");
  EXPECT_EQ(load->description(), "LoadScreenSourceCmd");
  ASSERT_TRUE(files.scene.project->execute(load));
  std::unique_ptr<LoadScreenSourceCmd> const twin(load->clone());
  // The clone points to the very source the original loaded, yet starts without sub-commands, so
  // it has nothing of its own to undo.
  EXPECT_EQ(twin->source(), load->source());
  EXPECT_EQ(twin->numUndoCommands(), 0u);
}

}  // namespace
}  // namespace Orvanta
