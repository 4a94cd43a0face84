/*
 * Checks how a stretch command writes itself, merges with a following command and clones. No
 * command is executed here, so the tests compare the written request and the name, not a changed
 * media.
 */
#include "orvanta/commands/StretchCmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "orvanta/commands/MoveCmd.h"
#include "orvanta/history/CommandPair.h"
#include "support/FakeClip.h"
#include "support/FakeProject.h"
#include "support/XmlWrite.h"

namespace Orvanta {
namespace {

using testing::FakeClip;
using testing::FakeProject;
using testing::writeXml;

class StretchCmdTest : public ::testing::Test {
 protected:
  // The element of a stretch of `what` that has not run, asking for `requested`.
  static std::string unrun(Media const* what, char const* requested) {
    // The old and actual scalars stay 0 until a run, so the media and the request are what can
    // differ.
    return "<StretchCmd id=\"1\" media=\"" + Command::pointerText(what) + "\" requestedScalar=\"" +
           requested + "\" oldScalar=\"0\" actualScalar=\"0\" />\n";
  }

  std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
  std::shared_ptr<Media const> media = FakeClip::create(project);
  std::shared_ptr<Media const> otherMedia = FakeClip::create(project);
};

TEST_F(StretchCmdTest, WritesTheRequestedScalarOfADoubleStretchAndZerosForAnExactOne) {
  EXPECT_EQ(writeXml(*StretchCmd::create(media, 2.5)), unrun(media.get(), "2.5"));
  // A third is cut to 0.333333, while 2.5 gains no trailing zeros.
  EXPECT_EQ(writeXml(*StretchCmd::create(media, 1.0 / 3)), unrun(media.get(), "0.333333"));
  // An exact 3/2 is written as 0, not 1.5, so the XML alone does not show what such a stretch asks
  // for.
  EXPECT_EQ(writeXml(*StretchCmd::create(media, SafeRational(3, 2))), unrun(media.get(), "0"));
  EXPECT_EQ(writeXml(*StretchCmd::create(nullptr, SafeRational(3, 2))), unrun(nullptr, "0"));
  EXPECT_EQ(StretchCmd::create(media, 2.0)->description(), "");
}

TEST_F(StretchCmdTest, MergesALaterStretchOfTheSameMediaIntoTheLaterRequest) {
  std::shared_ptr<StretchCmd> const older = StretchCmd::create(media, SafeRational(3, 2));
  older->setName("slow down");
  // The later request replaces the older one: 3/2 followed by 4 gives 4, not their product 6. The
  // result is a new command that takes its name from the older.
  std::shared_ptr<Command> const merged = older->combine(StretchCmd::create(media, 4.0));
  EXPECT_EQ(typeid(*merged), typeid(StretchCmd));
  EXPECT_NE(merged, older);
  EXPECT_EQ(merged->name(), "slow down");
  EXPECT_EQ(writeXml(*merged), unrun(media.get(), "4"));

  // Another media, or another kind of command on the same media, cannot merge; both commands are
  // then kept, unchanged and in order, in a pair.
  for (std::shared_ptr<Command> const& later :
       {std::shared_ptr<Command>(StretchCmd::create(otherMedia, 4.0)),
        std::shared_ptr<Command>(MoveCmd::create(nullptr, media, 4))}) {
    auto const pair = std::dynamic_pointer_cast<CommandPair>(older->combine(later));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->first(), older);
    EXPECT_EQ(pair->second(), later);
  }
}

TEST_F(StretchCmdTest, AClonePerformsTheSameStretchWithoutTheName) {
  std::shared_ptr<StretchCmd> const named = StretchCmd::create(media, 0.5);
  named->setName("faster");
  std::shared_ptr<Command> const copy(named->clone());
  // The media and the 0.5 carry over but the name does not, unlike in a merge.
  EXPECT_EQ(copy->name(), "");
  EXPECT_EQ(writeXml(*copy), unrun(media.get(), "0.5"));
}

}  // namespace
}  // namespace Orvanta
