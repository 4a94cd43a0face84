/*
 * Checks what a remove-media command writes and what its clone keeps, without ever executing one.
 * The fixture's clip is not placed on the track, which is enough because creating and writing the
 * command only needs the two pointers.
 */
#include "orvanta/commands/RemoveMediaCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvanta/timeline/GenericTrack.h"
#include "support/FakeClip.h"
#include "support/FakeProject.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::writeXml;

class RemoveMediaCmdTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Track const> track = GenericTrack::create(project);
  std::shared_ptr<Media const> media = FakeClip::create(project);
};

TEST_F(RemoveMediaCmdTest, WritesTheCreationTrackAndTheMedia) {
  auto const command = RemoveMediaCmd<Media>::create(track, media);
  EXPECT_EQ(writeXml(*command), "<RemoveMediaCmd id=\"1\" track=\"" +
                                    Command::pointerText(track.get()) + "\" mediaToRemove=\"" +
                                    Command::pointerText(media.get()) + "\" />\n");
  EXPECT_EQ(command->description(), "");
  // Nothing counts as removed until the command has run.
  EXPECT_TRUE(command->removedMedia().empty());
}

TEST_F(RemoveMediaCmdTest, ACloneIsBlankButNamed) {
  auto const named = RemoveMediaCmd<Media>::create(track, media);
  named->setName("delete");
  std::shared_ptr<RemoveMediaCmd<Media>> const copy(named->clone());
  EXPECT_EQ(copy->name(), "delete");
  EXPECT_TRUE(copy->removedMedia().empty());
  // A null pointer is written as sixteen zeros: the copy keeps the name but has neither the track
  // nor the media to remove.
  EXPECT_EQ(writeXml(*copy),
            "<RemoveMediaCmd id=\"1\" track=\"0000000000000000\" "
            "mediaToRemove=\"0000000000000000\" />\n");
}

}  // namespace
}  // namespace Orvanta
