/*
 * Checks what a command for adding a media to a track at a time writes as XML, and what its clone
 * carries over, without ever executing it.
 */
#include "orvanta/commands/AddMediaCmd.h"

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

class AddMediaCmdTest : public ::testing::Test {
 protected:
  // Declared first because members initialise in order and the track and media below are both
  // created from it.
  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Track const> track = GenericTrack::create(project);
  std::shared_ptr<Media const> media = FakeClip::create(project);
};

TEST_F(AddMediaCmdTest, WritesTrackMediaAndTime) {
  // Track and media are written as pointer text, so the expected string is built at run time; the
  // negative time must come out unchanged as -5.
  EXPECT_EQ(writeXml(*AddMediaCmd::create(track, media, -5)),
            "<AddMediaCmd id=\"1\" track=\"" + Command::pointerText(track.get()) + "\" media=\"" +
                Command::pointerText(media.get()) + "\" time=\"-5\" />\n");
  EXPECT_EQ(AddMediaCmd::create(track, media, 0)->description(), "");
  EXPECT_EQ(AddMediaCmd::create(track, media, 0)->media(), media);
}

TEST_F(AddMediaCmdTest, ACloneAddsTheSameMediaAndKeepsTheName) {
  std::shared_ptr<AddMediaCmd> const named = AddMediaCmd::create(track, media, 40);
  named->setName("drop");
  std::shared_ptr<AddMediaCmd> const copy(named->clone());
  EXPECT_EQ(copy->name(), "drop");
  EXPECT_EQ(copy->media(), media);
  // Equal XML also covers the track and the time 40, which the checks above don't read from the
  // copy.
  EXPECT_EQ(writeXml(*copy), writeXml(*named));
}

}  // namespace
}  // namespace Orvanta
